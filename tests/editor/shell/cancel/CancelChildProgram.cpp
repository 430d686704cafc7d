// A child for the generation pane's cancel: "ignore" counts each SIGUSR1 with a line
// "USR1" and goes on; "exit" writes the line and ends with exit code 1, as zopGen does
// when cancelled. It writes "ready" once the handler is in place and ends by itself
// after 60 s, should nobody end it.
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

bool exitOnCancel = false;

void OnCancel(int) {
  static const char line[] = "USR1\n";
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, line, sizeof line - 1);
  if (exitOnCancel)
    _exit(1);
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "ignore") != 0 && std::strcmp(argv[1], "exit") != 0))
    return 2;
  exitOnCancel = std::strcmp(argv[1], "exit") == 0;
  struct sigaction action {};
  action.sa_handler = OnCancel;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGUSR1, &action, nullptr) != 0)
    return 3;
  static const char ready[] = "ready\n";
  if (write(STDOUT_FILENO, ready, sizeof ready - 1) != static_cast<ssize_t>(sizeof ready - 1))
    return 4;
  alarm(60);
  for (;;)
    pause();
}
