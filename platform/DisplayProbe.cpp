#include "platform/DisplayProbe.h"

#include "platform/FileSystem.h"
#include "platform/UniqueFd.h"
#include "platform/Utf8.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zop {
namespace {

constexpr int kConnectTimeoutMs = 5000;

using Socket = UniqueFd;

// errno of a failed connection, 0 when one was made. A name that starts with '\0' is
// abstract.
int ConnectLocal(const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (name.size() >= sizeof address.sun_path)
    return ENAMETOOLONG;
  std::memcpy(address.sun_path, name.data(), name.size());
  const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.get() < 0)
    return errno;
  const socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + (name[0] ? 1 : 0));
  while (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), size) != 0)
    if (errno != EINTR)
      return errno;
  return 0;
}

// A connection that is not made within the time limit counts as refused by a silent host.
int ConnectRemote(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
    return EHOSTUNREACH;
  int error = ECONNREFUSED;
  for (const addrinfo* at = found; at; at = at->ai_next) {
    const Socket socket(::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol));
    if (socket.get() < 0) {
      error = errno;
      continue;
    }
    if (::connect(socket.get(), at->ai_addr, at->ai_addrlen) == 0) {
      error = 0;
      break;
    }
    error = errno;
    if (error != EINPROGRESS)
      continue;
    pollfd watch{socket.get(), POLLOUT, 0};
    int ready;
    while ((ready = ::poll(&watch, 1, kConnectTimeoutMs)) < 0 && errno == EINTR) {
    }
    if (ready <= 0) {
      error = ETIMEDOUT;
      continue;
    }
    socklen_t length = sizeof error;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
      error = errno;
    if (error == 0)
      break;
  }
  ::freeaddrinfo(found);
  return error;
}

DisplayReach Reach(const std::string& place, int error) {
  DisplayReach reach;
  reach.place = Utf8ToUtf16(place);
  reach.reached = error == 0;
  if (error != 0)
    reach.reason = SystemErrorText(error);
  return reach;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

DisplayReach ProbeX11Display(const std::u16string& display) {
  const std::string name = Utf16ToUtf8(display);
  const std::size_t colon = name.rfind(':');
  if (colon == std::string::npos) {
    DisplayReach unknown;
    unknown.known = false;
    return unknown;
  }
  std::string number = name.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  std::string host = name.substr(0, colon);
  std::string protocol;
  if (const std::size_t slash = host.find('/'); slash != std::string::npos) {
    protocol = host.substr(0, slash);
    host = host.substr(slash + 1);
  }
  if (!AllDigits(number) || number.size() > 5 || (!host.empty() && host[0] == '/')) {
    DisplayReach unknown;
    unknown.known = false;
    return unknown;
  }
  if (host.empty() || host == "unix" || protocol == "unix") {
    // The X server listens on the file and, on Linux, on the abstract name as well.
    const std::string path = "/tmp/.X11-unix/X" + number;
    const int error = ConnectLocal(path);
    if (error != 0 && ConnectLocal(std::string(1, '\0') + path) == 0)
      return Reach(path, 0);
    return Reach(path, error);
  }
  const int port = 6000 + std::stoi(number);
  return Reach(host + " port " + std::to_string(port), ConnectRemote(host, port));
}

DisplayReach ProbeWaylandDisplay(const std::u16string& display, const std::u16string& runtimeFolder) {
  if (display[0] != u'/' && runtimeFolder.empty()) {
    DisplayReach reach;
    reach.reason = u"XDG_RUNTIME_DIR is not set";
    return reach;
  }
  std::string path = Utf16ToUtf8(display);
  if (path[0] != '/') {
    std::string folder = Utf16ToUtf8(runtimeFolder);
    if (folder.back() != '/')
      folder += '/';
    path = folder + path;
  }
  return Reach(path, ConnectLocal(path));
}

} // namespace zop
