#include "platform/VisualizerSocket.h"

#include "platform/UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

using Clock = std::chrono::steady_clock;

using Socket = UniqueFd;

int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for events on fd until deadline; false on time-out or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd entry{fd, events, 0};
    int n = ::poll(&entry, 1, RemainingMs(deadline));
    if (n > 0)
      return true;
    if (n == 0 || errno != EINTR)
      return false;
  }
}

std::vector<unsigned char> MakeFrame(const std::u16string& report) {
  std::uint32_t size = static_cast<std::uint32_t>(report.size() * 2);
  std::vector<unsigned char> frame;
  frame.reserve(4 + size);
  for (int shift = 0; shift < 32; shift += 8)
    frame.push_back(static_cast<unsigned char>(size >> shift));
  for (char16_t unit : report) {
    frame.push_back(static_cast<unsigned char>(unit & 0xFF));
    frame.push_back(static_cast<unsigned char>(unit >> 8));
  }
  return frame;
}

// A blocking connect bounded by the send time-out (which a UNIX socket's connect
// honours while the listener's backlog is full).
bool Connect(int fd, const std::string& path, std::chrono::milliseconds wait) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  timeval limit{};
  limit.tv_sec = static_cast<time_t>(wait.count() / 1000);
  limit.tv_usec = static_cast<suseconds_t>((wait.count() % 1000) * 1000);
  if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0)
    return false;
  return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool SendAll(int fd, const std::vector<unsigned char>& frame, Clock::time_point deadline) {
  std::size_t sent = 0;
  while (sent < frame.size()) {
    ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, deadline))
      continue;
    return false;
  }
  return true;
}

} // namespace

std::optional<std::uint32_t> ParseVisualizerHandle(const std::u16string& text) {
  std::uint32_t value = 0;
  std::size_t digits = 0;
  for (; digits < text.size() && digits < 8; ++digits) {
    char16_t c = text[digits];
    std::uint32_t digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      break;
    value = value << 4 | digit;
  }
  if (digits == 0)
    return std::nullopt;
  return value;
}

std::string VisualizerSocketPath(std::uint32_t handle) {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (!folder || !*folder)
    return {};
  char name[40];
  std::snprintf(name, sizeof name, "/zop-visualizer-%08x.sock", handle);
  return std::string(folder) + name;
}

bool SendToVisualizer(const std::u16string& handleText, const std::u16string& report,
                      VisualizerWaits waits) {
  std::optional<std::uint32_t> handle = ParseVisualizerHandle(handleText);
  if (!handle)
    return false;
  std::string path = VisualizerSocketPath(*handle);
  if (path.empty() || path.size() >= sizeof(sockaddr_un::sun_path))
    return false;
  Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.get() < 0 || !Connect(socket.get(), path, waits.connect))
    return false;
  Clock::time_point deadline = Clock::now() + waits.answer;
  if (!SendAll(socket.get(), MakeFrame(report), deadline))
    return false;
  ::shutdown(socket.get(), SHUT_WR);
  // One byte or the peer's close ends the wait; so does the deadline.
  if (WaitFor(socket.get(), POLLIN, deadline)) {
    char answer;
    (void)::recv(socket.get(), &answer, 1, MSG_DONTWAIT);
  }
  return true;
}

} // namespace zop
