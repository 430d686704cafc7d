// The controlling terminal, when the process has one.
#pragma once

namespace zop {

// Waits for one key on /dev/tty with echo and line mode off and restores the mode,
// also when a signal ends the wait. Returns at once (false) without a terminal.
bool WaitForKeyOnTerminal();

} // namespace zop
