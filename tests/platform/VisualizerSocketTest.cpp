#include "platform/VisualizerSocket.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/TempDir.h"
#include "tests/support/VisualizerReceiver.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

using test::EnvironmentGuard;
using test::TempDir;
using test::VisualizerReceiver;

TEST(VisualizerSocket, HandleIsTheLeadingHexDigits) {
  struct Case {
    std::u16string text;
    std::optional<std::uint32_t> handle;
  } cases[] = {
      {u"1A2B", 0x1A2B},           {u"00001a2b", 0x1A2B},   {u"123456789", 0x12345678},
      {u"ff rest", 0xFF},          {u"0x10", 0},            {u"FFFFFFFF", 0xFFFFFFFF},
      {u"xyz", std::nullopt},      {u"", std::nullopt},     {u"-1", std::nullopt},
      {u" 1", std::nullopt},       {u"\uFF11", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(ParseVisualizerHandle(c.text), c.handle);
  }
}

TEST(VisualizerSocket, PathIsInTheRuntimeFolderOrNone) {
  {
    EnvironmentGuard folder("XDG_RUNTIME_DIR", "/run/user/7");
    EXPECT_EQ(VisualizerSocketPath(0x1A2B), "/run/user/7/zop-visualizer-00001a2b.sock");
    EXPECT_EQ(VisualizerSocketPath(0xDEADBEEF), "/run/user/7/zop-visualizer-deadbeef.sock");
  }
  EnvironmentGuard none("XDG_RUNTIME_DIR", nullptr);
  EXPECT_EQ(VisualizerSocketPath(0x1A2B), "");
}

std::string Frame(const std::u16string& report) {
  std::string bytes;
  std::uint32_t size = static_cast<std::uint32_t>(report.size() * 2);
  for (int shift = 0; shift < 32; shift += 8)
    bytes += static_cast<char>(size >> shift);
  for (char16_t unit : report) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

TEST(VisualizerSocket, FrameArrivesIntact) {
  TempDir dir;
  EnvironmentGuard folder("XDG_RUNTIME_DIR", dir.path().c_str());
  // A small report, and one far larger than a socket buffer.
  std::u16string large(300000, u'\0');
  for (std::size_t i = 0; i < large.size(); ++i)
    large[i] = static_cast<char16_t>(i * 7919);
  for (const std::u16string& report : {std::u16string(u"A\u20AC"), large}) {
    VisualizerReceiver receiver(dir.path(), "zop-visualizer-00001a2b.sock");
    EXPECT_TRUE(SendToVisualizer(u"1A2B", report));
    EXPECT_EQ(receiver.Bytes(), Frame(report));
    ::unlink((dir / "zop-visualizer-00001a2b.sock").c_str());
  }
  EXPECT_EQ(Frame(u"A\u20AC"), std::string("\x04\0\0\0A\0\xAC\x20", 8));
}

TEST(VisualizerSocket, FailuresAreSilent) {
  TempDir dir;
  EnvironmentGuard folder("XDG_RUNTIME_DIR", dir.path().c_str());
  // A listener on handle 0 must not be reached from text that names no handle.
  VisualizerReceiver zero(dir.path(), "zop-visualizer-00000000.sock", false);
  test::CaptureOutput out(STDOUT_FILENO);
  test::CaptureOutput err(STDERR_FILENO);
  EXPECT_FALSE(SendToVisualizer(u"1A2B", u"report")); // no socket
  EXPECT_FALSE(SendToVisualizer(u"xyz", u"report"));
  EXPECT_FALSE(SendToVisualizer(u"", u"report"));
  {
    EnvironmentGuard none("XDG_RUNTIME_DIR", nullptr);
    EXPECT_FALSE(SendToVisualizer(u"0", u"report"));
  }
  {
    std::string deep = dir / std::string(120, 'd');
    EnvironmentGuard tooLong("XDG_RUNTIME_DIR", deep.c_str());
    EXPECT_FALSE(SendToVisualizer(u"0", u"report"));
  }
  EXPECT_EQ(out.Text(), "");
  EXPECT_EQ(err.Text(), "");
}

TEST(VisualizerSocket, APeerThatNeverAnswersEndsTheWait) {
  TempDir dir;
  EnvironmentGuard folder("XDG_RUNTIME_DIR", dir.path().c_str());
  VisualizerReceiver silent(dir.path(), "zop-visualizer-00000abc.sock", false);
  VisualizerWaits waits;
  waits.answer = std::chrono::milliseconds(200);
  // The frame fits the backlog's buffer; then no byte and no close ever come.
  EXPECT_TRUE(SendToVisualizer(u"abc", u"report", waits));
  // A frame larger than the buffers cannot all go out before the wait ends.
  EXPECT_FALSE(SendToVisualizer(u"abc", std::u16string(4 << 20, u'x'), waits));
}

} // namespace
} // namespace zop
