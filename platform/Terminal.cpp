#include "platform/Terminal.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace zop {
namespace {

constexpr int kRestoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};
constexpr std::size_t kSignalCount = sizeof kRestoredSignals / sizeof kRestoredSignals[0];

// The handler needs the saved mode and the handlers it stood in for; only one wait runs
// at a time.
struct SavedTerminal {
  int fd = -1;
  termios mode{};
  struct sigaction previous[kSignalCount];
};
SavedTerminal gSaved;

// Puts the terminal back, then lets the handler that was there before take the signal
// (the default action, or the program's own clean-up).
void RestoreAndReraise(int signalNumber) {
  const int savedErrno = errno;
  if (gSaved.fd >= 0)
    ::tcsetattr(gSaved.fd, TCSANOW, &gSaved.mode);
  for (std::size_t i = 0; i < kSignalCount; ++i)
    if (kRestoredSignals[i] == signalNumber)
      ::sigaction(signalNumber, &gSaved.previous[i], nullptr);
  ::raise(signalNumber);
  errno = savedErrno;
}

} // namespace

TerminalModeScope::TerminalModeScope(int fd, TerminalInputMode wanted) {
  termios mode;
  if (::tcgetattr(fd, &mode) != 0)
    return;
  gSaved.fd = fd;
  gSaved.mode = mode;
  struct sigaction action {};
  action.sa_handler = &RestoreAndReraise;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kSignalCount; ++i)
    ::sigaction(kRestoredSignals[i], &action, &gSaved.previous[i]);
  termios changed = mode;
  if (wanted == TerminalInputMode::Keys) {
    changed.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    changed.c_cc[VMIN] = 1;
    changed.c_cc[VTIME] = 0;
  } else {
    changed.c_lflag |= ICANON | ECHO;
  }
  active_ = ::tcsetattr(fd, TCSANOW, &changed) == 0;
  if (!active_)
    Restore();
}

TerminalModeScope::~TerminalModeScope() {
  if (active_)
    Restore();
}

void TerminalModeScope::Restore() {
  ::tcsetattr(gSaved.fd, TCSANOW, &gSaved.mode);
  for (std::size_t i = 0; i < kSignalCount; ++i)
    ::sigaction(kRestoredSignals[i], &gSaved.previous[i], nullptr);
  gSaved.fd = -1;
}

bool WaitForKeyOnTerminal() {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return false;
  bool gotKey = false;
  {
    TerminalModeScope raw(fd, TerminalInputMode::Keys);
    if (raw.Active()) {
      char key;
      ssize_t n;
      do {
        n = ::read(fd, &key, 1);
      } while (n < 0 && errno == EINTR);
      gotKey = n == 1;
    }
  }
  ::close(fd);
  return gotKey;
}

} // namespace zop
