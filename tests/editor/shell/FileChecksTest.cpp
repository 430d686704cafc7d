#include "editor/shell/FileChecks.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zop {
namespace {

TEST(FileExists, ReportsWhatTheFileSystemKnows) {
  test::TempDir dir;
  std::ofstream(dir / "f.txt") << "x";
  std::filesystem::create_directory(dir / "sub");
  EXPECT_TRUE(FileExists(dir.utf16("f.txt")));
  EXPECT_TRUE(FileExists(dir.utf16("sub")));
  EXPECT_TRUE(FileExists(dir.utf16() + u"\\f.txt")); // '\' form too
  EXPECT_FALSE(FileExists(dir.utf16("missing")));
}

TEST(RemoveFile, TrueOnlyWhenAFileWasDeleted) {
  test::TempDir dir;
  std::ofstream(dir / "f.txt") << "x";
  std::filesystem::create_directories(dir / "full/inner");
  std::filesystem::create_directory(dir / "empty");

  EXPECT_TRUE(RemoveFile(dir.utf16() + u"\\f.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "f.txt"));
  EXPECT_FALSE(RemoveFile(dir.utf16("f.txt")));   // gone already
  EXPECT_FALSE(RemoveFile(dir.utf16("full")));    // a folder with content
  EXPECT_FALSE(RemoveFile(dir.utf16("empty")));   // no folder is deleted
  EXPECT_TRUE(std::filesystem::exists(dir / "full/inner"));
  EXPECT_TRUE(std::filesystem::exists(dir / "empty"));
}

} // namespace
} // namespace zop
