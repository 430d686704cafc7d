// Runs a function in a child process whose standard output goes to a pipe.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zop::test {

struct ChildResult {
  std::string output;
  int exitCode = -1; // -1 when the child did not end normally
};

// body's result is the child's exit code (through exit, so exit handlers run); onChunk
// sees the child after every chunk read.
inline ChildResult RunInChild(const std::function<int()>& body,
                              const std::function<void(pid_t)>& onChunk = {}) {
  ChildResult result;
  int fds[2];
  if (::pipe(fds) != 0)
    return result;
  // The child's exit flushes what it inherited in the stdio buffers into the pipe.
  std::fflush(stdout);
  pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    std::exit(body());
  }
  ::close(fds[1]);
  char chunk[4096];
  ssize_t n;
  while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0) {
    result.output.append(chunk, static_cast<std::size_t>(n));
    if (onChunk)
      onChunk(child);
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

} // namespace zop::test
