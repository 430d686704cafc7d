#include "runtime/ConsoleWait.h"

#include "platform/Terminal.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/RunState.h"


namespace zop {

void WaitForEnter() {
  const RunState& state = TheRunState();
  // A hidden console would be shown here; a terminal has nothing to show.
  if (state.ParentIsEditor || state.ParentIsVisualizer)
    return;
  WriteConsoleColored(u"\n\n\t\t\t\tPlease press [Enter] to continue!\n", kColourWhite);
  if (!state.ParentIsCommandShell)
    WaitForKeyOnTerminal();
}

} // namespace zop
