#include "editor/shell/InstanceBus.h"
#include "editor/shell/InstanceMessage.h"
#include "tests/support/ListeningSocket.h"
#include "tests/support/TempDir.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

constexpr int kWaitMs = 10000;

TEST(InstanceMessageTest, ParsesOnlyTheKnownLines) {
  struct Case {
    std::string line;
    std::optional<InstanceMessage> message;
  };
  const Case cases[] = {
      {"LoadMRUList", InstanceMessage{InstanceMessageKind::LoadMRUList, false}},
      {"ShowStartPage 1", InstanceMessage{InstanceMessageKind::ShowStartPage, true}},
      {"ShowStartPage 0", InstanceMessage{InstanceMessageKind::ShowStartPage, false}},
      {"ShowStartPage", std::nullopt},
      {"ShowStartPage 2", std::nullopt},
      {"ShowStartPage  1", std::nullopt},
      {"ShowStartPage 1\r", std::nullopt},
      {"LoadMRUList 1", std::nullopt},
      {"loadmrulist", std::nullopt},
      {"", std::nullopt},
      {"ShowStartPage " + std::string(kInstanceLineLimit, '1'), std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseInstanceLine(c.line), c.message) << c.line.substr(0, 40);

  for (const InstanceMessage& message : {InstanceMessage{InstanceMessageKind::LoadMRUList, false},
                                         InstanceMessage{InstanceMessageKind::ShowStartPage, true},
                                         InstanceMessage{InstanceMessageKind::ShowStartPage, false}}) {
    std::string line = FormatInstanceLine(message);
    ASSERT_EQ(line.back(), '\n');
    line.pop_back();
    EXPECT_EQ(ParseInstanceLine(line), message) << line;
  }
}

// A bus of its own process (tests/editor/shell/bus/BusPeer.cpp) in the runtime folder given.
class Peer {
public:
  explicit Peer(const std::string& runtime) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(BUS_PEER_PATH, QStringList());
  }
  ~Peer() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(kWaitMs);
    }
  }

  // Waits for the line "listening <path>" and gives the path, "" when none came.
  std::string WaitListening() {
    const std::optional<std::string> line = WaitForPrefix("listening ");
    return line ? line->substr(10) : std::string();
  }
  bool WaitForLine(const std::string& line) { return WaitForPrefix(line, true).has_value(); }
  void Command(const std::string& command) { process_.write(QByteArray::fromStdString(command + "\n")); }

  // Ends the peer and gives every line it printed.
  std::vector<std::string> Quit() {
    Command("quit");
    process_.closeWriteChannel();
    if (process_.state() != QProcess::NotRunning) {
      QSignalSpy finished(&process_, &QProcess::finished);
      finished.wait(kWaitMs);
    }
    Collect();
    return lines_;
  }

  int Count(const std::string& line) const { return static_cast<int>(std::count(lines_.begin(), lines_.end(), line)); }

private:
  std::optional<std::string> WaitForPrefix(const std::string& prefix, bool whole = false) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
      Collect();
      for (std::size_t index = seen_; index < lines_.size(); ++index)
        if (whole ? lines_[index] == prefix : lines_[index].rfind(prefix, 0) == 0) {
          seen_ = index + 1;
          return lines_[index];
        }
      const qint64 left = kWaitMs - timer.elapsed();
      if (left <= 0 || process_.state() == QProcess::NotRunning)
        return std::nullopt;
      QSignalSpy output(&process_, &QProcess::readyReadStandardOutput);
      output.wait(static_cast<int>(left));
    }
  }

  void Collect() {
    pending_ += process_.readAllStandardOutput().toStdString();
    for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      lines_.push_back(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
  }

  QProcess process_;
  std::string pending_;
  std::vector<std::string> lines_;
  std::size_t seen_ = 0;
};

bool WaitForSignal(QSignalSpy& spy, int count = 1) {
  QElapsedTimer timer;
  timer.start();
  while (spy.count() < count && timer.elapsed() < kWaitMs)
    spy.wait(static_cast<int>(kWaitMs - timer.elapsed()));
  return spy.count() >= count;
}

mode_t ModeOf(const std::string& path) {
  struct stat facts{};
  return ::lstat(path.c_str(), &facts) == 0 ? facts.st_mode : 0;
}

std::string SocketName(const std::string& suffix) {
  const std::u16string prefix = kInstanceSocketPrefix;
  return std::string(prefix.begin(), prefix.end()) + suffix;
}

// A socket file that nothing listens on: bound, then closed without unlinking.
bool MakeStaleSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0)
    ::close(fd);
  return bound;
}

TEST(InstanceBusTest, DefaultFolderLiesInTheRuntimeFolder) {
  EXPECT_EQ(CInstanceBus::DefaultFolder(), QString(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/zopEdit").toStdU16String());
}

TEST(InstanceBusTest, MakesThePrivateFolderAndAUserOnlySocket) {
  struct Case {
    const char* name;
    int existingMode; // -1: no folder yet
  };
  for (const Case& c : {Case{"new folder", -1}, Case{"too open a folder", 0755}}) {
    test::TempDir runtime;
    const std::string folder = runtime / "zopEdit";
    if (c.existingMode >= 0) {
      std::filesystem::create_directory(folder);
      ::chmod(folder.c_str(), static_cast<mode_t>(c.existingMode));
    }
    CInstanceBus bus(runtime.utf16("zopEdit"));
    const InstanceBusListen listen = bus.Listen();
    ASSERT_TRUE(listen.listening) << c.name << ": " << QString::fromStdU16String(listen.error).toStdString();
    EXPECT_EQ(ModeOf(folder) & 07777, 0700u) << c.name;
    const std::string socket = QString::fromStdU16String(bus.SocketPath()).toStdString();
    EXPECT_EQ(socket, folder + "/" + SocketName(std::to_string(::getpid())));
    EXPECT_TRUE(S_ISSOCK(ModeOf(socket))) << c.name;
    EXPECT_EQ(ModeOf(socket) & 077, 0u) << c.name;
  }
}

TEST(InstanceBusTest, RefusesAFolderThatIsNotItsOwn) {
  test::TempDir runtime;
  std::filesystem::create_directory_symlink(runtime.path(), runtime / "zopEdit");
  CInstanceBus bus(runtime.utf16("zopEdit"));
  const InstanceBusListen listen = bus.Listen();
  EXPECT_FALSE(listen.listening);
  EXPECT_NE(QString::fromStdU16String(listen.error).indexOf("is not a folder of this user"), -1);
}

TEST(InstanceBusTest, TheSocketGoesWithTheBus) {
  test::TempDir runtime;
  std::string socket;
  {
    CInstanceBus bus(runtime.utf16("zopEdit"));
    ASSERT_TRUE(bus.Listen().listening);
    socket = QString::fromStdU16String(bus.SocketPath()).toStdString();
    EXPECT_TRUE(std::filesystem::exists(socket));
  }
  EXPECT_FALSE(std::filesystem::exists(socket));
}

// "LoadMRUList" from one process reaches the other's hook once and never its own.
TEST(InstanceBusTest, ABroadcastReachesTheOtherProcessOnly) {
  test::TempDir runtime;
  Peer a(runtime.path());
  Peer b(runtime.path());
  ASSERT_FALSE(a.WaitListening().empty());
  ASSERT_FALSE(b.WaitListening().empty());

  a.Command("broadcast LoadMRUList");
  ASSERT_TRUE(a.WaitForLine("broadcast done"));
  ASSERT_TRUE(b.WaitForLine("received LoadMRUList"));

  b.Quit();
  a.Quit();
  EXPECT_EQ(b.Count("hooks 1"), 1);
  EXPECT_EQ(a.Count("hooks 0"), 1);
  EXPECT_EQ(a.Count("received LoadMRUList"), 0);
}

TEST(InstanceBusTest, ShowStartPageSetsTheOtherProcessFlag) {
  test::TempDir runtime;
  Peer b(runtime.path());
  ASSERT_FALSE(b.WaitListening().empty());
  CInstanceBus bus(runtime.utf16("zopEdit"));
  ASSERT_TRUE(bus.Listen().listening);
  QSignalSpy received(&bus, &CInstanceBus::messageReceived);
  QSignalSpy finished(&bus, &CInstanceBus::broadcastFinished);

  bus.Broadcast({InstanceMessageKind::ShowStartPage, false});
  ASSERT_TRUE(WaitForSignal(finished));
  ASSERT_TRUE(b.WaitForLine("received ShowStartPage 0"));
  b.Command("broadcast ShowStartPage 1");
  ASSERT_TRUE(WaitForSignal(received));

  b.Quit();
  EXPECT_EQ(b.Count("flag 0"), 1);
  EXPECT_EQ(received.count(), 1);
  EXPECT_EQ(received.at(0).at(0).value<InstanceMessage>(), (InstanceMessage{InstanceMessageKind::ShowStartPage, true}));
}

// A refused connection means no one listens: that file goes. A socket that listens but
// never accepts is alive and stays. Neither holds the broadcast up.
TEST(InstanceBusTest, ABroadcastRemovesStaleSocketsAndEndsInTime) {
  test::TempDir runtime;
  const std::string folder = runtime / "zopEdit";
  CInstanceBus bus(runtime.utf16("zopEdit"));
  ASSERT_TRUE(bus.Listen().listening);
  const std::string stale = folder + "/" + SocketName("1");
  const std::string busy = folder + "/" + SocketName("2");
  ASSERT_TRUE(MakeStaleSocket(stale));
  test::ListeningSocket neverAccepts(busy);
  ASSERT_TRUE(neverAccepts.IsOpen());
  test::WriteBytes(folder + "/" + SocketName("3"), "not a socket");

  QSignalSpy finished(&bus, &CInstanceBus::broadcastFinished);
  QElapsedTimer timer;
  timer.start();
  bus.Broadcast({InstanceMessageKind::LoadMRUList, false});
  ASSERT_TRUE(WaitForSignal(finished));

  EXPECT_LT(timer.elapsed(), 5000);
  EXPECT_EQ(bus.PendingBroadcasts(), 0);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(busy));
  EXPECT_TRUE(std::filesystem::exists(folder + "/" + SocketName("3")));
  EXPECT_TRUE(std::filesystem::exists(QString::fromStdU16String(bus.SocketPath()).toStdString()));
}

// Sends bytes on one connection and waits until the peer closes it.
bool SendAndWaitForClose(const std::string& socketPath, const QByteArray& bytes) {
  QLocalSocket client;
  QSignalSpy disconnected(&client, &QLocalSocket::disconnected);
  client.connectToServer(QString::fromStdString(socketPath));
  if (client.state() != QLocalSocket::ConnectedState && !client.waitForConnected(kWaitMs))
    return false;
  client.write(bytes);
  return client.state() == QLocalSocket::UnconnectedState || WaitForSignal(disconnected);
}

// A bad line closes its connection, nothing else; the next connection is served as ever.
TEST(InstanceBusTest, ABadLineClosesOnlyItsConnection) {
  test::TempDir runtime;
  Peer b(runtime.path());
  const std::string socket = b.WaitListening();
  ASSERT_FALSE(socket.empty());

  struct Case {
    QByteArray bytes;
    std::string refused;
  };
  const Case cases[] = {
      {QByteArray(1 << 20, 'x'), "refused 4096"},
      {QByteArray(4095, 'x') + '\n', "refused 4096"},
      {"Hello\n", "refused 6"},
      {"ShowStartPage 7\n", "refused 16"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SendAndWaitForClose(socket, c.bytes)) << c.refused;
    EXPECT_TRUE(b.WaitForLine(c.refused)) << c.bytes.left(20).toStdString();
    EXPECT_TRUE(SendAndWaitForClose(socket, "LoadMRUList\n"));
    EXPECT_TRUE(b.WaitForLine("received LoadMRUList")) << c.refused;
  }
  b.Quit();
  EXPECT_EQ(b.Count("hooks " + std::to_string(std::size(cases))), 1);
}

} // namespace
} // namespace zop
