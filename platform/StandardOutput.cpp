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

std::string EncodeUtf16Records(std::wstring_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2 + 16);
  for (wchar_t ch : text) {
    const auto unit = static_cast<std::uint32_t>(ch);
    if (unit == L'\n') {
      AppendUnit(bytes, L'\r');
      AppendUnit(bytes, L'\n');
    } else if (unit > 0xFFFF && unit <= 0x10FFFF) { // not expected: wide text is UTF-16
      AppendUnit(bytes, 0xD800 + ((unit - 0x10000) >> 10));
      AppendUnit(bytes, 0xDC00 + ((unit - 0x10000) & 0x3FF));
    } else {
      AppendUnit(bytes, unit & 0xFFFF);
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

bool WriteStandardOutput(std::wstring_view text) {
  return WriteStandardOutput(text, recordMode.load());
}

bool WriteStandardOutput(std::wstring_view text, bool utf16Records) {
  if (text.empty())
    return true;
  const std::string bytes = utf16Records ? EncodeUtf16Records(text) : WideToUtf8(text);
  return WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

} // namespace zop
