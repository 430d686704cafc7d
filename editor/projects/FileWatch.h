// The project's file watch, for now one that watches nothing and counts how often the
// main frame resumed and stopped it.
#pragma once

#include "editor/shell/FileWatchControl.h"

namespace zop {

class CFileWatch final : public FileWatchControl {
public:
  void Resume() override { ++resumes_; }
  void Stop() override { ++stops_; }

  int ResumeCount() const { return resumes_; }
  int StopCount() const { return stops_; }

private:
  int resumes_ = 0;
  int stops_ = 0;
};

} // namespace zop
