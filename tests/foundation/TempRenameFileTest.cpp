#include "foundation/TempRenameFile.h"
#include "tests/support/TempDir.h"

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

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(TempRenameFile, MovesToZipNameAndBack) {
  test::TempDir dir;
  test::WriteBytes(dir / "a.jar", "archive");
  std::wstring path = dir.wide("a.jar");
  {
    CTempRenameFile rename(path, L".zip");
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
  std::wstring path = dir.wide("a.ZIP");
  {
    CTempRenameFile rename(path, L".zip");
    EXPECT_EQ(path, dir.wide("a.ZIP"));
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
    std::wstring path = L"a.jar";
    CTempRenameFile rename(path, L".zip");
    EXPECT_TRUE(std::regex_match(Narrow(path), std::regex("a-[0-9A-F_]{36}\\.zip")));
    EXPECT_TRUE(Exists(Narrow(path)));
  }
  EXPECT_TRUE(Exists("a.jar"));
  ASSERT_EQ(::chdir(previous), 0);
}

TEST(TempRenameFile, MissingFileChangesOnlyThePath) {
  test::TempDir dir;
  std::wstring path = dir.wide("none.jar");
  int failures = 0;
  {
    CTempRenameFile rename(path, L".zip", [&](const std::wstring&, const std::wstring&) { ++failures; });
    EXPECT_NE(path, dir.wide("none.jar"));
    EXPECT_FALSE(rename.IsRenamePending());
  }
  EXPECT_FALSE(Exists(dir / "none.jar"));
  EXPECT_EQ(failures, 0);
}

TEST(TempRenameFile, FailedMoveBackIsReportedWithBothPaths) {
  test::TempDir dir;
  test::WriteBytes(dir / "a.jar", "archive");
  std::wstring path = dir.wide("a.jar");
  std::vector<std::pair<std::wstring, std::wstring>> failures;
  {
    CTempRenameFile rename(path, L".zip", [&](const std::wstring& temporary, const std::wstring& own) {
      failures.emplace_back(temporary, own);
    });
    ASSERT_EQ(::mkdir((dir / "a.jar").c_str(), 0755), 0); // now blocks the way back
  }
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].first, path);
  EXPECT_EQ(failures[0].second, dir.wide("a.jar"));
  EXPECT_EQ(test::ReadBytes(Narrow(path)), "archive"); // nothing lost, still under the temporary name
}

} // namespace
} // namespace zop
