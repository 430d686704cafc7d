#include "editor/shell/InstanceBus.h"
#include "editor/shell/InstanceMessage.h"
#include "tests/editor/shell/BusPeerProcess.h"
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

using test::kWaitMs;
using test::Peer;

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
      {"PROJECT?", InstanceMessage{InstanceMessageKind::ProjectQuery, false}},
      {"RAISE", InstanceMessage{InstanceMessageKind::Raise, false}},
      {"PROJECT? /p.zopEdit", std::nullopt},
      {"project?", std::nullopt},
      {"RAISE 1", std::nullopt},
      {"loadmrulist", std::nullopt},
      {"", std::nullopt},
      {"ShowStartPage " + std::string(kInstanceLineLimit, '1'), std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseInstanceLine(c.line), c.message) << c.line.substr(0, 40);

  for (const InstanceMessage& message : {InstanceMessage{InstanceMessageKind::LoadMRUList, false},
                                         InstanceMessage{InstanceMessageKind::ShowStartPage, true},
                                         InstanceMessage{InstanceMessageKind::ShowStartPage, false},
                                         InstanceMessage{InstanceMessageKind::ProjectQuery, false},
                                         InstanceMessage{InstanceMessageKind::Raise, false}}) {
    std::string line = FormatInstanceLine(message);
    ASSERT_EQ(line.back(), '\n');
    line.pop_back();
    EXPECT_EQ(ParseInstanceLine(line), message) << line;
  }
}

// Any path comes back as it went, line feeds and backslashes included; a line that is not
// an answer gives nothing.
TEST(InstanceMessageTest, TheProjectAnswerCarriesAnyPathOnOneLine) {
  for (const std::u16string& path : {std::u16string(), std::u16string(u"/t/a b/p.zopEdit"),
                                    std::u16string(u"/t/ä\\n/x\ny.zopEdit"), std::u16string(4000, u'\n')}) {
    std::string line = FormatProjectAnswer(path);
    ASSERT_EQ(line.back(), '\n');
    line.pop_back();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(ParseProjectAnswer(line), path) << line.substr(0, 40);
  }
  EXPECT_EQ(FormatProjectAnswer(u"/a\\b"), "/a\\\\b\n");
  for (const std::string& bad : {std::string("/a\\"), std::string("/a\\x"), std::string(kProjectAnswerLimit, 'a')})
    EXPECT_EQ(ParseProjectAnswer(bad), std::nullopt) << bad.substr(0, 40);
}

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

// Reads one line on a connection of its own, without blocking the event loop that the
// asked bus answers on.
std::optional<std::string> AskInProcess(const std::string& socketPath, const QByteArray& question) {
  QLocalSocket client;
  client.connectToServer(QString::fromStdString(socketPath));
  if (client.state() != QLocalSocket::ConnectedState && !client.waitForConnected(kWaitMs))
    return std::nullopt;
  client.write(question);
  QByteArray answer;
  QElapsedTimer timer;
  timer.start();
  QSignalSpy readable(&client, &QLocalSocket::readyRead);
  while (!answer.contains('\n') && timer.elapsed() < kWaitMs) {
    answer += client.readAll();
    if (!answer.contains('\n'))
      readable.wait(200);
  }
  if (!answer.contains('\n'))
    return std::nullopt;
  return answer.left(answer.indexOf('\n')).toStdString();
}

TEST(InstanceBusTest, ProjectIsAnsweredOnItsConnectionAndHandedToNoOne) {
  test::TempDir runtime;
  CInstanceBus bus(runtime.utf16("zopEdit"));
  ASSERT_TRUE(bus.Listen().listening);
  QSignalSpy received(&bus, &CInstanceBus::messageReceived);
  const std::string socket = QString::fromStdU16String(bus.SocketPath()).toStdString();

  EXPECT_EQ(AskInProcess(socket, "PROJECT?\n"), "");
  bus.SetProjectSource([] { return std::u16string(u"/t/a b/p.zopEdit"); });
  EXPECT_EQ(AskInProcess(socket, "PROJECT?\n"), "/t/a b/p.zopEdit");
  EXPECT_EQ(received.count(), 0);

  // "RAISE" is news like any other line.
  EXPECT_TRUE(SendAndWaitForClose(socket, "RAISE\n"));
  ASSERT_TRUE(WaitForSignal(received));
  EXPECT_EQ(received.at(0).at(0).value<InstanceMessage>().kind, InstanceMessageKind::Raise);
}

// The blocking calls of a hand-over, against a peer process: the answer, a silent socket
// that costs its time limit and no more, a stale one that goes.
TEST(InstanceBusTest, AskingAPeerWaitsForItsAnswerAtMostTheLimit) {
  test::TempDir runtime;
  Peer b(runtime.path());
  const std::string socket = b.WaitListening();
  ASSERT_FALSE(socket.empty());
  EXPECT_EQ(CInstanceBus::AskOpenProject(QString::fromStdString(socket), kWaitMs), u"");
  b.Command("project /t/a b/p.zopEdit");
  ASSERT_TRUE(b.WaitForLine("project set"));
  EXPECT_EQ(CInstanceBus::AskOpenProject(QString::fromStdString(socket), kWaitMs), u"/t/a b/p.zopEdit");
  EXPECT_TRUE(CInstanceBus::SendNow(QString::fromStdString(socket), {InstanceMessageKind::Raise, false}, kWaitMs));
  EXPECT_TRUE(b.WaitForLine("received RAISE"));

  const std::string folder = runtime / "zopEdit";
  test::ListeningSocket silent(folder + "/" + SocketName("1"));
  ASSERT_TRUE(silent.IsOpen());
  EXPECT_EQ(CInstanceBus::AskOpenProject(QString::fromStdString(folder + "/" + SocketName("1")), 300), std::nullopt);
  const std::string stale = folder + "/" + SocketName("2");
  ASSERT_TRUE(MakeStaleSocket(stale));
  EXPECT_EQ(CInstanceBus::AskOpenProject(QString::fromStdString(stale), kWaitMs), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_FALSE(CInstanceBus::SendNow(QString::fromStdString(stale), {InstanceMessageKind::Raise, false}, kWaitMs));
  b.Quit();
  EXPECT_EQ(b.Count("received RAISE"), 1);
}

} // namespace
} // namespace zop
