#include "platform/Terminal.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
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

// Key mode on fd (no echo, no line editing) for one scope; the mode comes back at the end
// of the scope and when one of the signals above ends the process.
class RawMode {
public:
  explicit RawMode(int fd) {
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
    termios raw = mode;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    active_ = ::tcsetattr(fd, TCSANOW, &raw) == 0;
    if (!active_)
      Restore();
  }
  ~RawMode() {
    if (active_)
      Restore();
  }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;
  bool Active() const { return active_; }

private:
  void Restore() {
    ::tcsetattr(gSaved.fd, TCSANOW, &gSaved.mode);
    for (std::size_t i = 0; i < kSignalCount; ++i)
      ::sigaction(kRestoredSignals[i], &gSaved.previous[i], nullptr);
    gSaved.fd = -1;
  }

  bool active_ = false;
};

} // namespace

bool WaitForKeyOnTerminal() {
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return false;
  bool gotKey = false;
  {
    RawMode raw(fd);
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

int ReadKeyFromStandardInput(const std::function<bool()>& stop, int pollMilliseconds) {
  RawMode raw(STDIN_FILENO); // stays inactive when standard input is no terminal
  for (;;) {
    pollfd wanted{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&wanted, 1, pollMilliseconds);
    if (stop && stop())
      return -1;
    if (ready == 0 || (ready < 0 && errno == EINTR))
      continue;
    unsigned char byte;
    ssize_t n;
    do {
      n = ::read(STDIN_FILENO, &byte, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1 ? byte : -1;
  }
}

} // namespace zop
