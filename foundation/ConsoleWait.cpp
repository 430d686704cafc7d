#include "foundation/ConsoleWait.h"

#include "foundation/RunState.h"
#include "platform/Terminal.h"

#include <cstdio>

namespace zop {

void WaitForEnter() {
  const RunState& state = TheRunState();
  // A hidden console would be shown here; a terminal has nothing to show.
  if (state.ParentIsEditor || state.ParentIsVisualizer)
    return;
  std::fputs("\n\n\t\t\t\tPlease press [Enter] to continue!\n", stdout);
  std::fflush(stdout);
  if (!state.ParentIsCommandShell)
    WaitForKeyOnTerminal();
}

} // namespace zop
