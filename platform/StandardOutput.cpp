#include "platform/StandardOutput.h"

#include "platform/Utf8.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace zop {
namespace {

std::atomic<bool> recordMode{false};

void AppendUnit(std::string& bytes, unsigned unit) {
  bytes.push_back(static_cast<char>(unit & 0xFF));
  bytes.push_back(static_cast<char>(unit >> 8));
}

std::string EncodeUtf16Records(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2 + 16);
  for (char16_t ch : text) {
    if (ch == u'\n') {
      AppendUnit(bytes, u'\r');
      AppendUnit(bytes, u'\n');
    } else {
      AppendUnit(bytes, ch);
    }
  }
  return bytes;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      if (::poll(&ready, 1, -1) < 0 && errno != EINTR)
        return false;
    } else {
      return false;
    }
  }
  return true;
}

} // namespace

void SetStandardOutputMode(bool utf16Records) { recordMode.store(utf16Records); }

bool StandardOutputUsesRecords() { return recordMode.load(); }

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool WriteStandardOutput(std::u16string_view text) {
  return WriteStandardOutput(text, recordMode.load());
}

bool WriteStandardOutput(std::u16string_view text, bool utf16Records) {
  if (text.empty())
    return true;
  const std::string bytes = utf16Records ? EncodeUtf16Records(text) : Utf16ToUtf8(text);
  return WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

} // namespace zop
