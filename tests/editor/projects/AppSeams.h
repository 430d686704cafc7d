// Seams of the application object that tests script: the file dialogs, the start of a
// second zopEdit and the page set-up. Each writes into a log the test keeps, so the log
// outlives the application that owns the seam.
#pragma once

#include "editor/shell/FilePrompt.h"
#include "editor/shell/PageSetupPrompt.h"
#include "editor/shell/ProcessStarter.h"

#include <deque>
#include <string>
#include <vector>

class QWidget;

namespace zop::test {

struct PromptLog {
  std::vector<FileDialogRequest> requests;
  std::deque<std::u16string> answers; // one path per dialog, front first; then Cancel
};

class ScriptedFilePrompt final : public FilePrompt {
public:
  explicit ScriptedFilePrompt(PromptLog& log) : log_(log) {}
  std::u16string ChooseExistingFile(const std::u16string&) override { return u""; }
  FileDialogAnswer ChooseFile(const FileDialogRequest& request) override {
    log_.requests.push_back(request);
    if (log_.answers.empty())
      return {false, request.fileName, request.selectedFilter};
    FileDialogAnswer answer{true, log_.answers.front(), request.selectedFilter};
    log_.answers.pop_front();
    return answer;
  }

private:
  PromptLog& log_;
};

using StartCall = std::vector<std::u16string>; // the program, then the arguments

class RecordingStarter final : public ProcessStarter {
public:
  RecordingStarter(std::vector<StartCall>& calls, bool result) : calls_(calls), result_(result) {}
  bool StartDetached(const std::u16string& program, const std::vector<std::u16string>& arguments) override {
    StartCall call{program};
    call.insert(call.end(), arguments.begin(), arguments.end());
    calls_.push_back(std::move(call));
    return result_;
  }

private:
  std::vector<StartCall>& calls_;
  bool result_;
};

class RecordingPageSetup final : public PageSetupPrompt {
public:
  explicit RecordingPageSetup(std::vector<QWidget*>& parents) : parents_(parents) {}
  void ShowPageSetup(QWidget* parent) override { parents_.push_back(parent); }

private:
  std::vector<QWidget*>& parents_;
};

} // namespace zop::test
