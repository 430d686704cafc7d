// Looking for a display server where its clients would connect.
#include "platform/DisplayProbe.h"
#include "tests/support/ListeningSocket.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace zop {
namespace {

std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

TEST(DisplayProbe, X11DisplayNames) {
  const test::FakeX11Display served(true);
  const test::FakeX11Display unserved(false, 5000);
  ASSERT_FALSE(served.Name().empty());
  ASSERT_FALSE(unserved.Name().empty());
  const int unservedNumber = std::stoi(unserved.Name().substr(1));
  struct Row {
    std::string display;
    bool known;
    bool reached;
    std::string place;
  };
  const Row rows[] = {
      {served.Name(), true, true, served.SocketPath()},
      {"unix" + served.Name() + ".0", true, true, served.SocketPath()},
      {"box/unix" + served.Name(), true, true, served.SocketPath()},
      {unserved.Name(), true, false, unserved.SocketPath()},
      {unserved.Name() + ".1", true, false, unserved.SocketPath()},
      {"localhost" + unserved.Name(), true, false, "localhost port " + std::to_string(6000 + unservedNumber)},
      {"no-colon", false, false, ""},
      {":x", false, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.display);
    const DisplayReach reach = ProbeX11Display(U16(row.display));
    EXPECT_EQ(reach.known, row.known);
    if (!row.known)
      continue;
    EXPECT_EQ(reach.reached, row.reached);
    EXPECT_EQ(reach.place, U16(row.place));
    EXPECT_EQ(reach.reason.empty(), row.reached);
  }
}

TEST(DisplayProbe, WaylandSocketInTheRuntimeFolderOrAtAPath) {
  test::TempDir dir;
  const test::ListeningSocket server(dir / "wl-0");
  ASSERT_TRUE(server.IsOpen());
  struct Row {
    std::u16string display;
    std::u16string runtimeFolder;
    bool reached;
    std::u16string place;
    std::u16string reason;
  };
  const Row rows[] = {
      {u"wl-0", dir.utf16(), true, dir.utf16("wl-0"), u""},
      {u"wl-0", dir.utf16() + u"/", true, dir.utf16("wl-0"), u""},
      {dir.utf16("wl-0"), u"", true, dir.utf16("wl-0"), u""},
      {u"wl-1", dir.utf16(), false, dir.utf16("wl-1"), u"No such file or directory"},
      {u"wl-0", u"", false, u"", u"XDG_RUNTIME_DIR is not set"},
  };
  for (const Row& row : rows) {
    const DisplayReach reach = ProbeWaylandDisplay(row.display, row.runtimeFolder);
    EXPECT_EQ(reach.reached, row.reached);
    EXPECT_EQ(reach.place, row.place);
    EXPECT_EQ(reach.reason, row.reason);
  }
}

} // namespace
} // namespace zop
