#include "platform/StandardInput.h"
#include "tests/support/Text.h"

#include <csignal>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace zop {
namespace {

// A child whose standard input is the slave side of a fresh pseudo-terminal.
struct PtyChild {
  int master = -1;
  pid_t pid = -1;
};

template <typename Body> PtyChild StartOnPty(Body body, const termios* mode = nullptr) {
  PtyChild child;
  int slave = -1;
  if (::openpty(&child.master, &slave, nullptr, mode, nullptr) != 0)
    return child;
  child.pid = ::fork();
  if (child.pid == 0) {
    ::dup2(slave, STDIN_FILENO);
    ::close(slave);
    ::close(child.master);
    ::_exit(body());
  }
  ::close(slave);
  return child;
}

bool LineMode(int fd) {
  termios mode{};
  return ::tcgetattr(fd, &mode) == 0 && (mode.c_lflag & ICANON) && (mode.c_lflag & ECHO);
}

// Waits until the child has put the terminal into key mode.
bool WaitForKeyMode(int master) {
  for (int i = 0; i < 500; ++i) {
    if (!LineMode(master))
      return true;
    ::usleep(10000);
  }
  return false;
}

// Waits until the child has put the terminal into line mode.
bool WaitForLineMode(int master) {
  for (int i = 0; i < 500; ++i) {
    if (LineMode(master))
      return true;
    ::usleep(10000);
  }
  return false;
}

int ExitStatus(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReadKeyFromStandardInput, ReadsOneKeyAndRestoresLineMode) {
  PtyChild child = StartOnPty([] {
    const int key = ReadKeyFromStandardInput(nullptr, 20);
    return key == 'x' && LineMode(STDIN_FILENO) ? 0 : 1;
  });
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(WaitForKeyMode(child.master));
  ASSERT_EQ(::write(child.master, "x", 1), 1); // no Enter: key mode delivers it at once
  EXPECT_EQ(ExitStatus(child.pid), 0);
  ::close(child.master);
}

// Ctrl-C during the wait: the terminal is back in line mode before the program's own
// handler runs, so neither the handler nor the shell afterwards sees a raw terminal.
TEST(ReadKeyFromStandardInput, InterruptRestoresTheModeBeforeTheProgramsHandler) {
  PtyChild child = StartOnPty([] {
    struct sigaction action {};
    action.sa_handler = [](int) { ::_exit(LineMode(STDIN_FILENO) ? 42 : 43); };
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ReadKeyFromStandardInput(nullptr, 20);
    return 1;
  });
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(WaitForKeyMode(child.master));
  ::kill(child.pid, SIGINT);
  EXPECT_EQ(ExitStatus(child.pid), 42);
  ::close(child.master);
}

TEST(ReadKeyFromStandardInput, StopEndsTheWait) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[0], STDIN_FILENO);
    int calls = 0;
    const int key = ReadKeyFromStandardInput([&] { return ++calls == 3; }, 5);
    ::_exit(key == -1 && calls == 3 ? 0 : 1);
  }
  ::close(fds[0]);
  EXPECT_EQ(ExitStatus(pid), 0); // the write end stays open: only stop ends the wait
  ::close(fds[1]);
}

// A terminal left in key mode is read in line mode, with its editing: the erase key takes
// back the unit before it. The key mode comes back afterwards.
TEST(ReadLineFromStandardInput, TerminalReadsInLineModeWithEditing) {
  termios keys{};
  ::cfmakeraw(&keys);
  keys.c_cc[VERASE] = 0x7F;
  PtyChild child = StartOnPty(
      [] {
        const StandardInputLine line = ReadLineFromStandardInput(nullptr, 20);
        return line.bytes == "ab" && !line.ended && !LineMode(STDIN_FILENO) ? 0 : 1;
      },
      &keys);
  ASSERT_GT(child.pid, 0);
  ASSERT_TRUE(WaitForLineMode(child.master));
  ASSERT_EQ(::write(child.master, "ax\x7f" "b\n", 5), 5);
  EXPECT_EQ(ExitStatus(child.pid), 0);
  ::close(child.master);
}

} // namespace
} // namespace zop
