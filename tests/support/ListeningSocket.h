// A Unix socket that listens and never accepts: enough for a client's connection to
// succeed, so it stands for a display server.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace zop::test {

class ListeningSocket {
public:
  // name starting with '\0' is abstract, else a path that is created.
  explicit ListeningSocket(const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.empty() || name.size() >= sizeof address.sun_path)
      return;
    std::memcpy(address.sun_path, name.data(), name.size());
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + (name[0] ? 1 : 0));
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), size) != 0 || ::listen(fd_, 8) != 0) {
      Close();
      return;
    }
    if (name[0])
      path_ = name;
  }
  ~ListeningSocket() { Close(); }
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;

  bool IsOpen() const { return fd_ >= 0; }

private:
  void Close() {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = -1;
    if (!path_.empty())
      ::unlink(path_.c_str());
    path_.clear();
  }

  int fd_ = -1;
  std::string path_;
};

// An X display of this machine that nothing serves: the first number from first on with
// neither the socket file nor its abstract twin in use. Its abstract socket is held while
// the object lives when serve is true.
class FakeX11Display {
public:
  explicit FakeX11Display(bool serve, int first = 4000) {
    for (int number = first; number < first + 1000; ++number) {
      const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
      struct stat facts{};
      if (::lstat(path.c_str(), &facts) == 0)
        continue;
      auto socket = std::make_unique<ListeningSocket>(std::string(1, '\0') + path);
      if (!socket->IsOpen())
        continue;
      number_ = number;
      if (serve)
        socket_ = std::move(socket);
      return;
    }
  }

  // ":<number>", or "" when none was found.
  std::string Name() const { return number_ < 0 ? std::string() : ":" + std::to_string(number_); }
  std::string SocketPath() const { return "/tmp/.X11-unix/X" + std::to_string(number_); }

private:
  int number_ = -1;
  std::unique_ptr<ListeningSocket> socket_;
};

} // namespace zop::test
