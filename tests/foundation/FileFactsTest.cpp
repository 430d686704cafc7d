#include "foundation/CodePageText.h"
#include "foundation/FileFacts.h"
#include "foundation/FileSearch.h"
#include "foundation/TextFileRead.h"
#include "platform/Utf8.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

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

  FileAccessInfo readOnly = QueryFileAccess(dir.utf16("ro.txt")); // as root too
  EXPECT_TRUE(readOnly.exists);
  EXPECT_TRUE(readOnly.readable);
  EXPECT_FALSE(readOnly.writable);
  EXPECT_FALSE(readOnly.readableAndWritable);

  FileAccessInfo readWrite = QueryFileAccess(dir.utf16("rw.txt"));
  EXPECT_TRUE(readWrite.readableAndWritable);
  EXPECT_TRUE(QueryFileAccess(dir.utf16()).writable);

  FileAccessInfo missing = QueryFileAccess(dir.utf16("none?.txt"));
  EXPECT_FALSE(missing.exists || missing.readable || missing.writable);
  EXPECT_TRUE(missing.hasInvalidCharacter);
  EXPECT_EQ(missing.invalidCharacter, u'?');

  EXPECT_EQ(GetFileSizeOf(dir.utf16("ro.txt")), 4);
  EXPECT_EQ(GetFileSizeOf(dir.utf16("none.txt")), -1);

  bool isFolder = false;
  EXPECT_TRUE(PathExists(dir.utf16(), isFolder));
  EXPECT_TRUE(isFolder);
  EXPECT_TRUE(PathExists(dir.utf16("ro.txt"), isFolder));
  EXPECT_FALSE(isFolder);
  EXPECT_FALSE(PathExists(dir.utf16("none.txt"), isFolder));
}

TEST(FileFacts, FindInvalidNameCharacter) {
  struct Case {
    const char16_t* path;
    bool found;
    char16_t character;
  };
  const Case cases[] = {
      {u"C:\\a\\b?.txt", true, u'?'}, {u"C:\\a\\b.txt", false, 0}, {u"a|b", false, 0},
      {u"x/a<b>:c", true, u':'},      {u"C:", false, 0},           {u"dir\"/f", true, u'"'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.path).size()));
    char16_t character = u'x';
    EXPECT_EQ(FindInvalidNameCharacter(c.path, character), c.found);
    if (c.found) {
      EXPECT_EQ(character, c.character);
    }
  }
}

TEST(FileFacts, ExecutablePathIsThisProgram) {
  std::u16string path;
  ASSERT_TRUE(GetExecutablePath(path));
  EXPECT_EQ(path.substr(path.rfind(u'/') + 1), u"foundation_tests");
}

TEST(FileSearch, WildcardMatch) {
  struct Case {
    const char16_t* pattern;
    const char16_t* text;
    bool match;
  };
  const Case cases[] = {
      {u"*.txt", u"a.txt", true}, {u"*.txt", u"a.txt.bak", false}, {u"a?", u"a", false},
      {u"a*", u"a", true},        {u"*", u"", true},               {u"**", u"", false},
      {u"**", u"x", true},        {u"a*b*c", u"aXbYc", true},      {u"A*", u"a", false},
      {u"?", u"", false},         {u"", u"", true},                {u"", u"a", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.text), c.match)
        << Utf16ToUtf8(c.pattern) << " vs \"" << Utf16ToUtf8(c.text) << "\"";
  // Many stars against a long miss must not take exponential time.
  std::u16string text(200, u'a');
  EXPECT_FALSE(WildcardMatch(u"*a*a*a*a*a*a*a*a*a*a*b", text.c_str()));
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
  // Pipes and devices are no files; a link counts by what it names.
  ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/null", (dir / "null.txt").c_str()), 0);
  ASSERT_EQ(::symlink("missing.txt", (dir / "broken.txt").c_str()), 0);
  ASSERT_EQ(::symlink("sub/c.txt", (dir / "link.txt").c_str()), 0);

  for (int run = 0; run < 2; ++run) {
    std::vector<std::u16string> files;
    FindFilesRecursive(files, dir.utf16(), u"*.TXT");
    EXPECT_EQ(files, (std::vector<std::u16string>{dir.utf16("A.txt"), dir.utf16("b.TXT"), dir.utf16("link.txt"),
                                                dir.utf16("sub/c.txt")}));
  }
  std::vector<std::u16string> none;
  FindFilesRecursive(none, dir.utf16("missing"), u"*");
  EXPECT_TRUE(none.empty());
}

TEST(FileSearch, FileNameThatIsNoUtf8SurvivesTheRoundTrip) {
  test::TempDir dir;
  test::WriteBytes(dir / "a\xFF" "b", "content");
  std::vector<std::u16string> files;
  FindFilesRecursive(files, dir.utf16(), u"*");
  ASSERT_EQ(files.size(), 1u);
  std::u16string text;
  int status;
  EXPECT_TRUE(ReadWholeTextFile(text, status, files[0]));
  EXPECT_EQ(text, u"content");
}

} // namespace
} // namespace zop
