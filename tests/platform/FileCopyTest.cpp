#include "platform/FileCopy.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace zop {
namespace {

using test::TempDir;

using test::FolderNames;

// Several blocks and a partial one, every byte value.
std::string ManyBlocks() {
  std::string bytes;
  for (int i = 0; i < 300000; ++i)
    bytes += static_cast<char>((i * 7 + i / 256) & 0xFF);
  return bytes;
}

TEST(FileCopy, CopiesEveryByteAndReplacesTheTarget) {
  TempDir dir;
  const std::string bytes = ManyBlocks();
  test::WriteBytes(dir / "a", bytes);
  test::WriteBytes(dir / "b", std::string(400000, 'x'));
  for (const char* target : {"b", "new"}) {
    SCOPED_TRACE(target);
    ASSERT_TRUE(CopyFileReplacing(dir.utf16("a"), dir.utf16(target)));
    EXPECT_EQ(test::ReadBytes(dir / target), bytes);
  }
  EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"a", "b", "new"}));
}

// A failure on either side leaves the target as it was and no temporary file behind.
TEST(FileCopy, FailuresLeaveTheTarget) {
  TempDir dir;
  test::WriteBytes(dir / "b", "old");
  std::filesystem::create_directories(dir / "folder");
  const struct {
    const char* what;
    std::u16string source, target;
    FileCopyFailure failure;
  } cases[] = {
      {"missing source", dir.utf16("none"), dir.utf16("b"), FileCopyFailure::OpenSource},
      {"folder as source", dir.utf16("folder"), dir.utf16("b"), FileCopyFailure::OpenSource},
      // Opens, then fails at its first read.
      {"unreadable source", u"/proc/self/mem", dir.utf16("b"), FileCopyFailure::ReadSource},
      {"folder as target", dir.utf16("b"), dir.utf16("folder"), FileCopyFailure::OpenTarget},
      {"missing target folder", dir.utf16("b"), dir.utf16("none/b"), FileCopyFailure::OpenTarget},
      // Written in place, as a device must be.
      {"full device", dir.utf16("b"), u"/dev/full", FileCopyFailure::TargetFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CopyFileReplacing(c.source, c.target).failure, c.failure);
    EXPECT_EQ(test::ReadBytes(dir / "b"), "old");
    EXPECT_EQ(FolderNames(dir.path()), (std::vector<std::string>{"b", "folder"}));
  }
}

TEST(FileCopy, SameFileHoweverSpelled) {
  TempDir dir;
  test::WriteBytes(dir / "a", "a");
  test::WriteBytes(dir / "b", "a");
  std::filesystem::create_symlink("a", dir / "link");
  EXPECT_TRUE(IsSameFile(dir.utf16("a"), dir.utf16("./a")));
  EXPECT_TRUE(IsSameFile(dir.utf16("link"), dir.utf16("a")));
  EXPECT_FALSE(IsSameFile(dir.utf16("a"), dir.utf16("b")));
  EXPECT_FALSE(IsSameFile(dir.utf16("a"), dir.utf16("none")));
  // Onto itself: the file is not replaced.
  struct stat st {};
  ::stat((dir / "a").c_str(), &st);
  ASSERT_TRUE(CopyFileReplacing(dir.utf16("link"), dir.utf16("a")));
  struct stat after {};
  ::stat((dir / "a").c_str(), &after);
  EXPECT_EQ(after.st_ino, st.st_ino);
}

} // namespace
} // namespace zop
