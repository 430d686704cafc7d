// The clipboard: which back end the environment chooses, and the file back end.
#include "platform/Clipboard.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace zop {
namespace {

TEST(Clipboard, BackendFollowsTheEnvironment) {
  struct Row {
    ClipboardEnvironment environment; // file, Wayland, X11 display, runtime folder
    ClipboardBackendKind kind;
    std::u16string filePath;
  };
  const Row rows[] = {
      {{u"/tmp/c.txt", u"wayland-0", u":0", u"/run/user/7"}, ClipboardBackendKind::File, u"/tmp/c.txt"},
      {{u"", u"wayland-0", u":0", u"/run/user/7"}, ClipboardBackendKind::Wayland, u""},
      {{u"", u"", u":0", u"/run/user/7"}, ClipboardBackendKind::X11, u""},
      {{u"", u"", u"", u"/run/user/7"}, ClipboardBackendKind::File, u"/run/user/7/zop-clipboard.txt"},
      {{u"", u"", u"", u"/run/user/7/"}, ClipboardBackendKind::File, u"/run/user/7/zop-clipboard.txt"},
      {{u"", u"", u"", u""}, ClipboardBackendKind::None, u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.environment.clipboardFile + u"|" + row.environment.waylandDisplay + u"|" +
                 row.environment.display + u"|" + row.environment.runtimeFolder);
    const ClipboardBackend backend = ChooseClipboardBackend(row.environment);
    EXPECT_EQ(backend.kind, row.kind);
    EXPECT_EQ(backend.filePath, row.filePath);
  }
}

class ClipboardFile : public ::testing::Test {
protected:
  ClipboardBackend Backend(const std::string& name) {
    return {ClipboardBackendKind::File, dir.utf16(name)};
  }

  test::TempDir dir;
};

TEST_F(ClipboardFile, HoldsUtf8WithoutMarkInAPrivateFile) {
  const ClipboardBackend backend = Backend("clip.txt");
  EXPECT_EQ(ReadClipboardText(backend).status, ClipboardStatus::NoText);

  test::WriteBytes(dir / "clip.txt", "old, longer text");
  ::chmod((dir / "clip.txt").c_str(), 0644);
  ASSERT_TRUE(WriteClipboardText(backend, u"h\u00E9 \U0001F600\r\n"));
  EXPECT_EQ(test::ReadBytes(dir / "clip.txt"), "h\xC3\xA9 \xF0\x9F\x98\x80\r\n");
  struct stat facts{};
  ASSERT_EQ(::stat((dir / "clip.txt").c_str(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0600u);
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  ClipboardRead read = ReadClipboardText(backend);
  EXPECT_EQ(read.status, ClipboardStatus::Text);
  EXPECT_EQ(read.text, u"h\u00E9 \U0001F600\r\n");

  ASSERT_TRUE(WriteClipboardText(backend, u""));
  read = ReadClipboardText(backend);
  EXPECT_EQ(read.status, ClipboardStatus::Text);
  EXPECT_EQ(read.text, u"");
}

TEST_F(ClipboardFile, ReadsAFileWithAByteOrderMark) {
  test::WriteBytes(dir / "clip.txt", "\xEF\xBB\xBFx\xC3\xA9");
  const ClipboardRead read = ReadClipboardText(Backend("clip.txt"));
  EXPECT_EQ(read.status, ClipboardStatus::Text);
  EXPECT_EQ(read.text, u"x\u00E9");
}

TEST_F(ClipboardFile, OutOfReachFails) {
  // A missing folder: nothing can be written; a folder in the file's place cannot be read.
  EXPECT_FALSE(WriteClipboardText(Backend("missing/clip.txt"), u"x"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  std::filesystem::create_directory(dir / "folder");
  EXPECT_EQ(ReadClipboardText(Backend("folder")).status, ClipboardStatus::Failed);
  EXPECT_FALSE(WriteClipboardText(Backend("folder"), u"x"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
  EXPECT_FALSE(WriteClipboardText(ClipboardBackend{}, u"x"));
  EXPECT_EQ(ReadClipboardText(ClipboardBackend{}).status, ClipboardStatus::Failed);
}

} // namespace
} // namespace zop
