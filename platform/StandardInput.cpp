#include "platform/StandardInput.h"

#include "platform/Terminal.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zop {
namespace {

constexpr std::size_t kChunkSize = 64 * 1024;

// Waits until standard input has a byte or its end; false once stop says so.
bool WaitForInput(const std::function<bool()>& stop, int pollMilliseconds) {
  for (;;) {
    pollfd wanted{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&wanted, 1, pollMilliseconds);
    if (stop && stop())
      return false;
    if (ready == 0 || (ready < 0 && errno == EINTR))
      continue;
    return true;
  }
}

ssize_t ReadSome(void* buffer, std::size_t size) {
  ssize_t n;
  do {
    n = ::read(STDIN_FILENO, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

// Appends chunk up to its first line feed; true when it held one.
bool TakeUpToLineFeed(StandardInputLine& line, const char* chunk, std::size_t size, std::size_t& used) {
  const void* feed = std::memchr(chunk, '\n', size);
  used = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - chunk) + 1 : size;
  line.bytes.append(chunk, feed ? used - 1 : used);
  return feed != nullptr;
}

// How the line may be read without taking bytes behind it.
enum class ReadWay {
  Chunks,       // a terminal in line mode: a read never goes past a line end
  ChunksRewind, // a file: the bytes read past the line end are given back by seeking
  Bytes,        // a pipe or socket: one byte a read
};

ReadWay ChooseReadWay(bool terminal) {
  if (terminal)
    return ReadWay::Chunks;
  struct stat st;
  if (::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) && ::lseek(STDIN_FILENO, 0, SEEK_CUR) >= 0)
    return ReadWay::ChunksRewind;
  return ReadWay::Bytes;
}

} // namespace

int ReadKeyFromStandardInput(const std::function<bool()>& stop, int pollMilliseconds) {
  TerminalModeScope keys(STDIN_FILENO, TerminalInputMode::Keys); // inactive without a terminal
  if (!WaitForInput(stop, pollMilliseconds))
    return -1;
  unsigned char byte;
  return ReadSome(&byte, 1) == 1 ? byte : -1;
}

StandardInputLine ReadLineFromStandardInput(const std::function<bool()>& stop, int pollMilliseconds) {
  TerminalModeScope lines(STDIN_FILENO, TerminalInputMode::Lines);
  const ReadWay way = ChooseReadWay(lines.Active());
  StandardInputLine line;
  std::string chunk(way == ReadWay::Bytes ? 1 : kChunkSize, '\0');
  for (;;) {
    if (!WaitForInput(stop, pollMilliseconds)) {
      line.stopped = true;
      return line;
    }
    // What a pipe holds now is read without waiting again, still one byte at a time.
    int available = 1;
    if (way == ReadWay::Bytes && (::ioctl(STDIN_FILENO, FIONREAD, &available) != 0 || available < 1))
      available = 1;
    for (; available > 0; --available) {
      const ssize_t n = ReadSome(chunk.data(), chunk.size());
      if (n <= 0) {
        line.ended = true;
        return line;
      }
      std::size_t used = 0;
      const bool complete = TakeUpToLineFeed(line, chunk.data(), static_cast<std::size_t>(n), used);
      if (way == ReadWay::ChunksRewind && used < static_cast<std::size_t>(n))
        ::lseek(STDIN_FILENO, -static_cast<off_t>(static_cast<std::size_t>(n) - used), SEEK_CUR);
      if (complete)
        return line;
    }
  }
}

} // namespace zop
