// The clipboard: which back end the environment chooses, and the file back end.
#include "platform/Clipboard.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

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
    ClipboardBackend backend;
    backend.kind = ClipboardBackendKind::File;
    backend.filePath = dir.utf16(name);
    return backend;
  }

  test::TempDir dir;
};

TEST_F(ClipboardFile, HoldsUtf8WithoutMarkInAPrivateFile) {
  const ClipboardBackend backend = Backend("clip.txt");
  EXPECT_EQ(ReadClipboardText(backend).status, ClipboardStatus::NoText);

  test::WriteBytes(dir / "clip.txt", "old, longer text");
  ::chmod((dir / "clip.txt").c_str(), 0644);
  ASSERT_FALSE(WriteClipboardText(backend, u"h\u00E9 \U0001F600\r\n"));
  EXPECT_EQ(test::ReadBytes(dir / "clip.txt"), "h\xC3\xA9 \xF0\x9F\x98\x80\r\n");
  struct stat facts{};
  ASSERT_EQ(::stat((dir / "clip.txt").c_str(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0600u);
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  ClipboardRead read = ReadClipboardText(backend);
  EXPECT_EQ(read.status, ClipboardStatus::Text);
  EXPECT_EQ(read.text, u"h\u00E9 \U0001F600\r\n");

  ASSERT_FALSE(WriteClipboardText(backend, u""));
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
  // A missing folder: nothing can be written; a folder in the file's place is refused.
  const ClipboardError missing = WriteClipboardText(Backend("missing/clip.txt"), u"x");
  EXPECT_EQ(missing.kind, ClipboardFailure::FileNotWritten);
  EXPECT_EQ(missing.subject, dir.utf16("missing/clip.txt"));
  EXPECT_EQ(missing.reason, u"No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  std::filesystem::create_directory(dir / "folder");
  const ClipboardRead read = ReadClipboardText(Backend("folder"));
  EXPECT_EQ(read.status, ClipboardStatus::Failed);
  EXPECT_EQ(read.error.kind, ClipboardFailure::FileNotRead);
  EXPECT_EQ(read.error.reason, u"Is a directory");
  const ClipboardError folder = WriteClipboardText(Backend("folder"), u"x");
  EXPECT_EQ(folder.kind, ClipboardFailure::FileRefused);
  EXPECT_EQ(folder.subject, dir.utf16("folder"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
  EXPECT_EQ(WriteClipboardText(ClipboardBackend{}, u"x").kind, ClipboardFailure::NoClipboard);
  EXPECT_EQ(ReadClipboardText(ClipboardBackend{}).error.kind, ClipboardFailure::NoClipboard);
}

// What writing does to the node the file path names: a link is followed and its target
// replaced beside itself, a device written where it is, a FIFO or folder left alone.
// Each row: how the node "clip" is made, the error of writing "hello", and a shell test of
// the node afterwards.
struct NodeRow {
  std::string make;
  ClipboardFailure failure;
  std::u16string reason;
  std::string check;
};

class ClipboardFileNode : public ClipboardFile {
protected:
  void Check(const NodeRow& row) {
    SCOPED_TRACE(row.make);
    const std::string in = "cd '" + dir.path() + "' && ";
    ASSERT_EQ(std::system((in + "rm -rf clip link2 elsewhere && mkdir elsewhere && " + row.make).c_str()), 0);
    const ClipboardError error = WriteClipboardText(Backend("clip"), u"hello");
    EXPECT_EQ(error.kind, row.failure);
    EXPECT_EQ(error.reason, row.reason);
    if (error) {
      EXPECT_EQ(error.subject, dir.utf16("clip"));
    }
    EXPECT_EQ(std::system((in + row.check).c_str()), 0);
  }
};

TEST_F(ClipboardFileNode, LinksAreFollowedOtherNodesRefused) {
  const NodeRow rows[] = {
      {"echo old >elsewhere/t && ln -s elsewhere/t clip", ClipboardFailure::None, u"",
       "[ -L clip ] && [ \"$(cat elsewhere/t)\" = hello ] && [ \"$(ls -A elsewhere)\" = t ]"},
      {"ln -s elsewhere/new clip", ClipboardFailure::None, u"", "[ -L clip ] && [ \"$(cat elsewhere/new)\" = hello ]"},
      {"ln -s link2 clip && ln -s elsewhere/t2 link2", ClipboardFailure::None, u"",
       "[ -L clip ] && [ -L link2 ] && [ \"$(cat elsewhere/t2)\" = hello ]"},
      {"ln -s clip clip", ClipboardFailure::FileNotWritten, u"Too many levels of symbolic links", "[ -L clip ]"},
      {"ln -s /dev/full clip", ClipboardFailure::FileNotWritten, u"No space left on device",
       "[ -L clip ] && [ -c /dev/full ]"},
      {"mkfifo clip", ClipboardFailure::FileRefused, u"it is a named pipe", "[ -p clip ]"},
      {"mkdir clip", ClipboardFailure::FileRefused, u"Is a directory", "[ -d clip ] && [ -z \"$(ls -A clip)\" ]"},
  };
  for (const NodeRow& row : rows)
    Check(row);
}

TEST_F(ClipboardFileNode, DevicesAreWrittenInPlace) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "making device nodes (copies of /dev/null and /dev/full) needs root";
  const NodeRow rows[] = {
      {"mknod clip c 1 3", ClipboardFailure::None, u"", "[ -c clip ]"},
      {"mknod clip c 1 7", ClipboardFailure::FileNotWritten, u"No space left on device", "[ -c clip ]"},
  };
  for (const NodeRow& row : rows)
    Check(row);
  // A device reads as it is: a copy of /dev/null holds no text.
  ASSERT_EQ(std::system(("cd '" + dir.path() + "' && rm clip && mknod clip c 1 3").c_str()), 0);
  const ClipboardRead read = ReadClipboardText(Backend("clip"));
  EXPECT_EQ(read.status, ClipboardStatus::Text);
  EXPECT_EQ(read.text, u"");
}

// A FIFO is refused at once, never waited on for a writer.
TEST_F(ClipboardFile, FifoIsNotRead) {
  ASSERT_EQ(::mkfifo((dir / "clip").c_str(), 0600), 0);
  const ClipboardRead read = ReadClipboardText(Backend("clip"));
  EXPECT_EQ(read.status, ClipboardStatus::Failed);
  EXPECT_EQ(read.error.kind, ClipboardFailure::FileNotRead);
  EXPECT_EQ(read.error.reason, u"it is a named pipe");
}

} // namespace
} // namespace zop
