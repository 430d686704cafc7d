// Sends standard output to a temporary file for the lifetime of the object.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace zop::test {

class CaptureOutput {
public:
  explicit CaptureOutput(int fd = STDOUT_FILENO) : fd_(fd) {
    std::fflush(nullptr);
    file_ = std::tmpfile();
    saved_ = ::dup(fd_);
    if (!file_ || saved_ < 0 || ::dup2(::fileno(file_), fd_) < 0)
      throw std::runtime_error("cannot capture output");
  }
  ~CaptureOutput() { Restore(); }
  CaptureOutput(const CaptureOutput&) = delete;
  CaptureOutput& operator=(const CaptureOutput&) = delete;

  // Everything written so far; restores the real output.
  std::string Text() {
    Restore();
    std::string text;
    std::rewind(file_);
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file_)) > 0)
      text.append(chunk, n);
    return text;
  }

private:
  void Restore() {
    if (saved_ < 0)
      return;
    std::fflush(nullptr);
    ::dup2(saved_, fd_);
    ::close(saved_);
    saved_ = -1;
  }

  int fd_;
  int saved_ = -1;
  std::FILE* file_ = nullptr;
};

} // namespace zop::test
