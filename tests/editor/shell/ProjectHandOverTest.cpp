#include "editor/shell/InstanceBus.h"
#include "editor/shell/ProjectHandOver.h"
#include "tests/editor/shell/BusPeerProcess.h"
#include "tests/support/ListeningSocket.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zop {
namespace {

namespace fs = std::filesystem;

std::u16string U16(const std::string& text) { return QString::fromStdString(text).toStdU16String(); }

std::string SocketName(const std::string& suffix) {
  const std::u16string prefix = kInstanceSocketPrefix;
  return std::string(prefix.begin(), prefix.end()) + suffix;
}

TEST(ProjectHandOverTest, TheSameFileIsTheSameCanonicalPathCaseCounting) {
  test::TempDir temp;
  fs::create_directories(temp / "a b");
  test::WriteBytes(temp / "a b/p.zopEdit", "<zopEdit/>");
  test::WriteBytes(temp / "a b/P.zopEdit", "<zopEdit/>");
  fs::create_symlink(temp / "a b/p.zopEdit", temp / "link.zopEdit");
  fs::create_directory_symlink(temp / "a b", temp / "folder");
  struct Case {
    std::string first, second;
    bool same;
  };
  const Case cases[] = {
      {temp / "a b/p.zopEdit", temp / "a b/p.zopEdit", true},
      {temp / "a b/p.zopEdit", temp / "link.zopEdit", true},
      {temp / "a b/p.zopEdit", temp / "folder/p.zopEdit", true},
      {temp / "a b/p.zopEdit", temp / "a b/./x/../p.zopEdit", true},
      {temp / "a b/p.zopEdit", temp / "a b/P.zopEdit", false},
      // A missing file: its clean absolute path.
      {temp / "a b/gone.zopEdit", temp / "a b/x/../gone.zopEdit", true},
      {temp / "a b/gone.zopEdit", temp / "a b/Gone.zopEdit", false},
      {temp / "a b/gone.zopEdit", temp / "folder/gone.zopEdit", false},
      {"", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSameProjectFile(U16(c.first), U16(c.second)), c.same) << c.first << " / " << c.second;
}

// The instances of one runtime folder, each a process of its own with a project.
class HandOver : public testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(temp / "a b");
    for (const char* name : {"p.zopEdit", "P.zopEdit"})
      test::WriteBytes(temp / ("a b/" + std::string(name)), "<zopEdit/>");
    fs::create_symlink(temp / "a b/p.zopEdit", temp / "link.zopEdit");
  }

  // A peer with the project open; its socket path.
  std::string StartPeer(const std::string& project) {
    peers.push_back(std::make_unique<test::Peer>(runtime.path()));
    test::Peer& peer = *peers.back();
    std::string socket = peer.WaitListening();
    peer.Command("project " + project);
    EXPECT_TRUE(peer.WaitForLine("project set"));
    return socket;
  }

  bool HandOverFor(const std::string& path) {
    CInstanceBus bus(runtime.utf16("zopEdit")); // this process asks without listening
    return HandOverToRunningInstance(bus, U16(path));
  }

  // How often each peer was raised, in start order, once the one expected (if any) told
  // of it: the line comes on the peer's event loop, after the hand-over returned.
  std::vector<int> Raised(std::optional<std::size_t> expected) {
    if (expected) {
      EXPECT_TRUE(peers[*expected]->WaitForLine("received RAISE"));
    }
    std::vector<int> counts;
    for (auto& peer : peers) {
      peer->Quit();
      counts.push_back(peer->Count("received RAISE"));
    }
    return counts;
  }

  test::TempDir temp;
  test::TempDir runtime;
  std::vector<std::unique_ptr<test::Peer>> peers;
};

TEST_F(HandOver, TheInstanceWithTheSameFileIsRaisedPastSilentAndOtherOnes) {
  StartPeer(temp / "a b/P.zopEdit");
  StartPeer("");
  StartPeer(temp / "a b/p.zopEdit");
  // Sorted before every process's socket: it listens and never answers.
  test::ListeningSocket silent(runtime / ("zopEdit/" + SocketName("0")));
  ASSERT_TRUE(silent.IsOpen());

  EXPECT_TRUE(HandOverFor(temp / "link.zopEdit"));
  EXPECT_EQ(Raised(2), (std::vector<int>{0, 0, 1}));
}

TEST_F(HandOver, AnotherFileOrNoInstanceRaisesNothing) {
  EXPECT_FALSE(HandOverFor(temp / "a b/p.zopEdit"));
  StartPeer(temp / "a b/P.zopEdit");
  EXPECT_FALSE(HandOverFor(temp / "a b/p.zopEdit"));
  EXPECT_FALSE(HandOverFor(temp / "a b/missing.zopEdit"));
  EXPECT_EQ(Raised(std::nullopt), (std::vector<int>{0}));
}

TEST_F(HandOver, OfTwoInstancesWithTheFileTheFirstByNameIsRaised) {
  const std::string first = StartPeer(temp / "a b/p.zopEdit");
  const std::string second = StartPeer(temp / "link.zopEdit");
  EXPECT_TRUE(HandOverFor(temp / "a b/p.zopEdit"));
  const bool firstSortsFirst = QFile::encodeName(QString::fromStdString(first)) <
                               QFile::encodeName(QString::fromStdString(second));
  EXPECT_EQ(Raised(firstSortsFirst ? 0 : 1), firstSortsFirst ? (std::vector<int>{1, 0}) : (std::vector<int>{0, 1}));
}

} // namespace
} // namespace zop
