// The controlling terminal and key input, when the process has them.
#pragma once

#include <functional>

namespace zop {

// Waits for one key on /dev/tty with echo and line mode off and restores the mode,
// also when a signal ends the wait. Returns at once (false) without a terminal.
bool WaitForKeyOnTerminal();

// One byte from standard input; -1 at its end or once stop says so (asked every
// pollMilliseconds). A terminal gives keys without echo or line editing, and its mode
// comes back afterwards, also when SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGTSTP ends the
// wait (the handler installed before then runs as usual).
int ReadKeyFromStandardInput(const std::function<bool()>& stop, int pollMilliseconds);

} // namespace zop
