// Starting another program that runs on by itself: zopEdit starts a second zopEdit for a
// project when this one holds another. Tests put a recorder in its place.
#pragma once

#include <string>
#include <vector>

namespace zop {

class ProcessStarter {
public:
  virtual ~ProcessStarter() = default;
  // Starts program with the arguments, each passed as it is; true when it started.
  virtual bool StartDetached(const std::u16string& program, const std::vector<std::u16string>& arguments) = 0;
};

// QProcess::startDetached.
class QtProcessStarter final : public ProcessStarter {
public:
  bool StartDetached(const std::u16string& program, const std::vector<std::u16string>& arguments) override;
};

} // namespace zop
