// A child the launch starts in zopGen's place (a link named zopGen): it writes each of its
// arguments as a line "arg: <argument>", then "ready" once its handler is in place, and
// waits. On SIGUSR1 it writes "USR1" and goes on (ZOP_LAUNCH_CHILD unset or "ignore") or
// ends with exit code 3 ("exit3"); the line also goes to the file ZOP_LAUNCH_CHILD_LOG
// names, which outlives the output view. It ends by itself after 60 s, should nobody end it.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

bool exitOnCancel = false;
int logFile = -1;

void Write(const std::string& text) {
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
}

void OnCancel(int) {
  static const char line[] = "USR1\n";
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, line, sizeof line - 1);
  if (logFile >= 0) {
    [[maybe_unused]] const ssize_t logged = write(logFile, line, sizeof line - 1);
  }
  if (exitOnCancel)
    _exit(3);
}

} // namespace

int main(int argc, char** argv) {
  const char* mode = std::getenv("ZOP_LAUNCH_CHILD");
  exitOnCancel = mode && std::strcmp(mode, "exit3") == 0;
  if (const char* log = std::getenv("ZOP_LAUNCH_CHILD_LOG"))
    logFile = open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
  struct sigaction action {};
  action.sa_handler = OnCancel;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGUSR1, &action, nullptr) != 0)
    return 4;
  std::string lines;
  for (int i = 0; i < argc; ++i)
    lines += std::string("arg: ") + argv[i] + "\n";
  Write(lines + "ready\n");
  alarm(60);
  for (;;)
    pause();
}
