// A listening visualizer socket in a private XDG_RUNTIME_DIR: it takes one connection,
// reads until the sender shuts down, then closes. With answer = false it never accepts.
#pragma once

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace zop::test {

// Sets an environment variable (or removes it) and puts the old value back.
class EnvironmentGuard {
public:
  EnvironmentGuard(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvironmentGuard() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
  std::string name_;
  std::optional<std::string> old_;
};

class VisualizerReceiver {
public:
  // Listens on <folder>/<socketName>.
  VisualizerReceiver(const std::string& folder, const std::string& socketName, bool answer = true) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = folder + "/" + socketName;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0)
      throw std::runtime_error("cannot listen on " + path);
    if (answer)
      thread_ = std::thread([this] { Receive(); });
  }
  ~VisualizerReceiver() {
    if (thread_.joinable())
      thread_.join();
    ::close(listener_);
  }
  VisualizerReceiver(const VisualizerReceiver&) = delete;
  VisualizerReceiver& operator=(const VisualizerReceiver&) = delete;

  // Everything the one connection carried, and the number of connections taken.
  const std::string& Bytes() {
    if (thread_.joinable())
      thread_.join();
    return bytes_;
  }
  // For a receiver that never accepts: whether a sender has connected.
  bool HasWaitingConnection() const {
    pollfd entry{listener_, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0;
  }
  int Connections() {
    Bytes();
    return connections_;
  }

private:
  // Gives up after 10 s without a connection, so a sender that never comes cannot hang.
  void Receive() {
    pollfd entry{listener_, POLLIN, 0};
    if (::poll(&entry, 1, 10000) <= 0)
      return;
    int peer = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0)
      return;
    ++connections_;
    char chunk[65536];
    ssize_t n;
    while ((n = ::read(peer, chunk, sizeof chunk)) > 0)
      bytes_.append(chunk, static_cast<std::size_t>(n));
    ::close(peer);
  }

  int listener_ = -1;
  std::thread thread_;
  std::string bytes_;
  int connections_ = 0;
};

} // namespace zop::test
