#include "foundation/TempRenameFile.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace zop {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST(TempRenameFile, MovesToZipNameAndBack) {
  test::TempDir dir;
  test::WriteBytes(dir / "a.jar", "archive");
  std::u16string path = dir.utf16("a.jar");
  {
    CTempRenameFile rename(path, u".zip");
    const std::regex temporary(dir / "a-[0-9A-F_]{36}\\.zip");
    EXPECT_TRUE(std::regex_match(Narrow(path), temporary)) << Narrow(path);
    EXPECT_EQ(test::ReadBytes(Narrow(path)), "archive");
    EXPECT_FALSE(Exists(dir / "a.jar"));
  }
  EXPECT_EQ(test::ReadBytes(dir / "a.jar"), "archive");
  EXPECT_FALSE(Exists(Narrow(path)));
}

TEST(TempRenameFile, ZipInAnyCaseStaysPut) {
  test::TempDir dir;
  test::WriteBytes(dir / "a.ZIP", "archive");
  std::u16string path = dir.utf16("a.ZIP");
  {
    CTempRenameFile rename(path, u".zip");
    EXPECT_EQ(path, dir.utf16("a.ZIP"));
    EXPECT_TRUE(Exists(dir / "a.ZIP"));
  }
  EXPECT_TRUE(Exists(dir / "a.ZIP"));
}

TEST(TempRenameFile, BareNameMovesWithinTheCurrentFolder) {
  test::TempDir dir;
  test::WriteBytes(dir / "a.jar", "archive");
  char previous[4096];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  {
    std::u16string path = u"a.jar";
    CTempRenameFile rename(path, u".zip");
    EXPECT_TRUE(std::regex_match(Narrow(path), std::regex("a-[0-9A-F_]{36}\\.zip")));
    EXPECT_TRUE(Exists(Narrow(path)));
  }
  EXPECT_TRUE(Exists("a.jar"));
  ASSERT_EQ(::chdir(previous), 0);
}

TEST(TempRenameFile, MissingFileChangesOnlyThePath) {
  test::TempDir dir;
  std::u16string path = dir.utf16("none.jar");
  int failures = 0;
  {
    CTempRenameFile rename(path, u".zip", [&](const std::u16string&, const std::u16string&) { ++failures; });
    EXPECT_NE(path, dir.utf16("none.jar"));
    EXPECT_FALSE(rename.IsRenamePending());
  }
  EXPECT_FALSE(Exists(dir / "none.jar"));
  EXPECT_EQ(failures, 0);
}

TEST(TempRenameFile, FailedMoveBackIsReportedWithBothPaths) {
  test::TempDir dir;
  test::WriteBytes(dir / "a.jar", "archive");
  std::u16string path = dir.utf16("a.jar");
  std::vector<std::pair<std::u16string, std::u16string>> failures;
  {
    CTempRenameFile rename(path, u".zip", [&](const std::u16string& temporary, const std::u16string& own) {
      failures.emplace_back(temporary, own);
    });
    ASSERT_EQ(::mkdir((dir / "a.jar").c_str(), 0755), 0); // now blocks the way back
  }
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].first, path);
  EXPECT_EQ(failures[0].second, dir.utf16("a.jar"));
  EXPECT_EQ(test::ReadBytes(Narrow(path)), "archive"); // nothing lost, still under the temporary name
}

} // namespace
} // namespace zop
