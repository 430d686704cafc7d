// Runs its arguments as its child and returns the child's exit code. Copied under the
// names of zopGen's parent programs, so that zopGen sees one of them as its parent.
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: launcher program [arguments]\n", stderr);
    return 127;
  }
  pid_t child = ::fork();
  if (child < 0)
    return 127;
  if (child == 0) {
    ::execvp(argv[1], argv + 1);
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
