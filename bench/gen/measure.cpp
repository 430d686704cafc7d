// Runs one command and writes "exit-code wall-ms peak-KiB page-faults" to RESULT; the
// page faults are the child's minor and major ones.
//
// Usage: measure RESULT PROGRAM [ARGUMENT ...]
//
// A child's ru_maxrss keeps the peak of the address space it was started from, so a
// child of the Python runner would show the runner's memory; started from this small
// process it shows its own. The child inherits the working folder and the standard
// streams, and runs in a session of its own: without a terminal, a run that ends with
// messages cannot wait for a key.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measure RESULT PROGRAM [ARGUMENT ...]\n");
    return 2;
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[2], nullptr, &attributes, argv + 2, environ);
  if (error != 0) {
    std::fprintf(stderr, "measure: cannot start %s: %s\n", argv[2], std::strerror(error));
    return 2;
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) {
      std::perror("measure: wait4");
      return 2;
    }
  clock_gettime(CLOCK_MONOTONIC, &end);

  const double ms = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::FILE* result = std::fopen(argv[1], "w");
  if (!result || std::fprintf(result, "%d %.4f %ld %ld\n", code, ms, usage.ru_maxrss,
                                  usage.ru_minflt + usage.ru_majflt) < 0 ||
      std::fclose(result) != 0) {
    std::perror("measure: cannot write the result");
    return 2;
  }
  return 0;
}
