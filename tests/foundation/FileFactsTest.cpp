#include "foundation/CodePageText.h"
#include "foundation/FileFacts.h"
#include "foundation/FileSearch.h"
#include "foundation/TextFileRead.h"
#include "platform/Utf8.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zop {
namespace {

TEST(FileFacts, AccessOfFilesAndFolders) {
  test::TempDir dir;
  test::WriteBytes(dir / "ro.txt", "1234");
  ASSERT_EQ(::chmod((dir / "ro.txt").c_str(), 0444), 0);
  test::WriteBytes(dir / "rw.txt", "");

  FileAccessInfo readOnly = QueryFileAccess(dir.wide("ro.txt")); // as root too
  EXPECT_TRUE(readOnly.exists);
  EXPECT_TRUE(readOnly.readable);
  EXPECT_FALSE(readOnly.writable);
  EXPECT_FALSE(readOnly.readableAndWritable);

  FileAccessInfo readWrite = QueryFileAccess(dir.wide("rw.txt"));
  EXPECT_TRUE(readWrite.readableAndWritable);
  EXPECT_TRUE(QueryFileAccess(dir.wide()).writable);

  FileAccessInfo missing = QueryFileAccess(dir.wide("none?.txt"));
  EXPECT_FALSE(missing.exists || missing.readable || missing.writable);
  EXPECT_TRUE(missing.hasInvalidCharacter);
  EXPECT_EQ(missing.invalidCharacter, L'?');

  EXPECT_EQ(GetFileSizeOf(dir.wide("ro.txt")), 4);
  EXPECT_EQ(GetFileSizeOf(dir.wide("none.txt")), -1);

  bool isFolder = false;
  EXPECT_TRUE(PathExists(dir.wide(), isFolder));
  EXPECT_TRUE(isFolder);
  EXPECT_TRUE(PathExists(dir.wide("ro.txt"), isFolder));
  EXPECT_FALSE(isFolder);
  EXPECT_FALSE(PathExists(dir.wide("none.txt"), isFolder));
}

TEST(FileFacts, FindInvalidNameCharacter) {
  struct Case {
    const wchar_t* path;
    bool found;
    wchar_t character;
  };
  const Case cases[] = {
      {L"C:\\a\\b?.txt", true, L'?'}, {L"C:\\a\\b.txt", false, 0}, {L"a|b", false, 0},
      {L"x/a<b>:c", true, L':'},      {L"C:", false, 0},           {L"dir\"/f", true, L'"'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.path).size()));
    wchar_t character = L'x';
    EXPECT_EQ(FindInvalidNameCharacter(c.path, character), c.found);
    if (c.found) {
      EXPECT_EQ(character, c.character);
    }
  }
}

TEST(FileFacts, ExecutablePathIsThisProgram) {
  std::wstring path;
  ASSERT_TRUE(GetExecutablePath(path));
  EXPECT_EQ(path.substr(path.rfind(L'/') + 1), L"foundation_tests");
}

TEST(FileSearch, WildcardMatch) {
  struct Case {
    const wchar_t* pattern;
    const wchar_t* text;
    bool match;
  };
  const Case cases[] = {
      {L"*.txt", L"a.txt", true}, {L"*.txt", L"a.txt.bak", false}, {L"a?", L"a", false},
      {L"a*", L"a", true},        {L"*", L"", true},               {L"**", L"", false},
      {L"**", L"x", true},        {L"a*b*c", L"aXbYc", true},      {L"A*", L"a", false},
      {L"?", L"", false},         {L"", L"", true},                {L"", L"a", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.text), c.match)
        << WideToUtf8(c.pattern) << " vs \"" << WideToUtf8(c.text) << "\"";
  // Many stars against a long miss must not take exponential time.
  std::wstring text(200, L'a');
  EXPECT_FALSE(WildcardMatch(L"*a*a*a*a*a*a*a*a*a*a*b", text.c_str()));
}

TEST(FileSearch, FindsFilesSortedWithoutFollowingLinks) {
  test::TempDir dir;
  test::WriteBytes(dir / "b.TXT", "b");
  test::WriteBytes(dir / "A.txt", "a");
  test::WriteBytes(dir / "d.txt.bak", "d");
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0755), 0);
  test::WriteBytes(dir / "sub/c.txt", "c");
  ASSERT_EQ(::mkdir((dir / "x.txt").c_str(), 0755), 0);
  ASSERT_EQ(::symlink(".", (dir / "loop").c_str()), 0);

  for (int run = 0; run < 2; ++run) {
    std::vector<std::wstring> files;
    FindFilesRecursive(files, dir.wide(), L"*.TXT");
    EXPECT_EQ(files, (std::vector<std::wstring>{dir.wide("A.txt"), dir.wide("b.TXT"),
                                                dir.wide("sub/c.txt")}));
  }
  std::vector<std::wstring> none;
  FindFilesRecursive(none, dir.wide("missing"), L"*");
  EXPECT_TRUE(none.empty());
}

TEST(FileSearch, FileNameThatIsNoUtf8SurvivesTheRoundTrip) {
  test::TempDir dir;
  test::WriteBytes(dir / "a\xFF" "b", "content");
  std::vector<std::wstring> files;
  FindFilesRecursive(files, dir.wide(), L"*");
  ASSERT_EQ(files.size(), 1u);
  std::wstring text;
  int status;
  EXPECT_TRUE(ReadWholeTextFile(text, status, files[0]));
  EXPECT_EQ(text, L"content");
}

} // namespace
} // namespace zop
