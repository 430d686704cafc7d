/*
 * Starts a child process and blocks the caller until it ends.
 */
#include "clip/MacroRunner.h"

#include "platform/ChildProcess.h"

namespace zop {

MacroRun ChildProcessMacroRunner::Run(const std::u16string& program, const std::vector<std::u16string>& arguments) {
  ChildProgram child;
  child.path = program;
  child.arguments = arguments;
  const ChildStart start = StartChildProcess(child);
  // A negative pid means nothing was started, so there is no child to wait for.
  if (start.pid < 0)
    return {false, start.error, 0};
  const ChildEnd end = WaitForChildProcess(start.pid);
  return {true, 0, end.exitCode};
}

} // namespace zop
