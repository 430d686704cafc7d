// Runs the generator on a macro and waits for its end.
#pragma once

#include <string>
#include <vector>

namespace zop {

struct MacroRun {
  bool started = false;
  int error = 0;         // errno when it did not start
  unsigned exitCode = 0; // when it started
};

class MacroRunner {
public:
  virtual ~MacroRunner() = default;
  // program is started as it stands (no search, no splitting), in the current folder.
  virtual MacroRun Run(const std::u16string& program, const std::vector<std::u16string>& arguments) = 0;
};

// A child process in a session of its own, its standard streams on /dev/null, so that it
// never waits on a terminal.
class ChildProcessMacroRunner final : public MacroRunner {
public:
  MacroRun Run(const std::u16string& program, const std::vector<std::u16string>& arguments) override;
};

} // namespace zop
