// The controlling terminal and the modes of a terminal that input is read from.
#pragma once

namespace zop {

// Waits for one key on /dev/tty with echo and line mode off and restores the mode,
// also when a signal ends the wait. Returns at once (false) without a terminal.
bool WaitForKeyOnTerminal();

enum class TerminalInputMode {
  Keys,  // every key at once, without echo or line editing
  Lines, // the normal line mode: echo and editing, a read ends at a line end
};

// The terminal on fd in a mode for one scope; its mode comes back at the end of the scope
// and also when SIGINT, SIGTERM, SIGHUP, SIGQUIT or SIGTSTP ends the wait (the handler
// installed before then runs as usual). Inactive when fd is no terminal. One at a time.
class TerminalModeScope {
public:
  TerminalModeScope(int fd, TerminalInputMode mode);
  ~TerminalModeScope();
  TerminalModeScope(const TerminalModeScope&) = delete;
  TerminalModeScope& operator=(const TerminalModeScope&) = delete;
  bool Active() const { return active_; }

private:
  void Restore();

  bool active_ = false;
};

} // namespace zop
