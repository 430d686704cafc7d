#include "platform/Terminal.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace zop {
namespace {

// The handler needs the saved mode; only one wait runs at a time.
struct SavedTerminal {
  int fd = -1;
  termios mode{};
};
SavedTerminal gSaved;

constexpr int kRestoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

void RestoreAndReraise(int signalNumber) {
  if (gSaved.fd >= 0)
    ::tcsetattr(gSaved.fd, TCSANOW, &gSaved.mode);
  std::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
}

} // namespace

bool WaitForKeyOnTerminal() {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return false;

  termios mode;
  if (::tcgetattr(fd, &mode) != 0) {
    ::close(fd);
    return false;
  }

  struct sigaction previous[sizeof kRestoredSignals / sizeof kRestoredSignals[0]];
  gSaved.fd = fd;
  gSaved.mode = mode;
  struct sigaction action {};
  action.sa_handler = &RestoreAndReraise;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < sizeof kRestoredSignals / sizeof kRestoredSignals[0]; ++i)
    ::sigaction(kRestoredSignals[i], &action, &previous[i]);

  termios raw = mode;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  bool gotKey = false;
  if (::tcsetattr(fd, TCSANOW, &raw) == 0) {
    char key;
    ssize_t n;
    do {
      n = ::read(fd, &key, 1);
    } while (n < 0 && errno == EINTR);
    gotKey = n == 1;
    ::tcsetattr(fd, TCSANOW, &mode);
  }

  for (std::size_t i = 0; i < sizeof kRestoredSignals / sizeof kRestoredSignals[0]; ++i)
    ::sigaction(kRestoredSignals[i], &previous[i], nullptr);
  gSaved.fd = -1;
  ::close(fd);
  return gotKey;
}

} // namespace zop
