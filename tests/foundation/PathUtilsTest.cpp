#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

TEST(PathUtilsGetPathPart, ReturnsEachPart) {
  const std::u16string full = u"C:\\dir\\sub\\file.tar.gz";
  struct Case {
    std::u16string path;
    int part;
    std::u16string expected;
  } cases[] = {
      {full, 0, u"C:/dir/sub/"},
      {full, 1, u"file.tar"},
      {full, 2, u".gz"},
      {full, 3, u"file.tar.gz"},
      {full, 4, u"/dir/sub/file.tar.gz"},
      {full, 5, u"C:"},
      {full, 6, u""},
      {full, -1, u""},
      {u"abc", 0, u""},
      {u"abc", 1, u"abc"},
      {u"abc", 2, u""},
      {u"abc", 3, u"abc"},
      {u"x/.profile", 1, u""},
      {u"x/.profile", 2, u".profile"},
      {u"x/.profile", 3, u".profile"},
      {u"", 3, u""},
      {u"", 4, u""},
      {u"C:/a//b\\f", 0, u"C:/a//b/"}, // doubled separators stay
      {u"d.x\\file", 2, u""},          // a dot in the folder is no extension
      {u"d.x\\file", 0, u"d.x/"},
      {u"C:name.txt", 4, u"name.txt"},
      {u"C:name.txt", 0, u"C:"},
      {u"1:/x.txt", 5, u""}, // a drive is a letter and a colon
      {u"1:/x.txt", 0, u"1:/"},
      {u"/dir/", 3, u""},
      {u"/dir/", 4, u"/dir/"},
      {u"a.", 2, u"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " part " << c.part);
    EXPECT_EQ(GetPathPart(c.path, static_cast<PathPart>(c.part)), c.expected);
  }
}

TEST(PathUtilsSplitPath, SplitsIntoFourParts) {
  std::u16string drive, folder, name, extension;
  ASSERT_TRUE(SplitPath(u"C:\\dir/sub\\file.tar.gz", drive, folder, name, extension));
  EXPECT_EQ(drive, u"C:");
  EXPECT_EQ(folder, u"\\dir/sub\\");
  EXPECT_EQ(name, u"file.tar");
  EXPECT_EQ(extension, u".gz");

  ASSERT_TRUE(SplitPath(u"readme", drive, folder, name, extension));
  EXPECT_EQ(drive, u"");
  EXPECT_EQ(folder, u"");
  EXPECT_EQ(name, u"readme");
  EXPECT_EQ(extension, u"");
}

TEST(PathUtilsSplitPath, FailsWhenAPartIsTooLong) {
  const std::u16string longest(259, u'n');
  const std::u16string tooLong(260, u'n');
  struct Case {
    std::u16string path;
    bool ok;
  } cases[] = {
      {u"C:/" + longest + u".txt", true},
      {u"C:/" + tooLong + u".txt", false},
      {u"C:/" + tooLong + u"/a.txt", false},
      {u"C:/a" + std::u16string(u".") + tooLong, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.size());
    std::u16string drive = u"x", folder = u"x", name = u"x", extension = u"x";
    EXPECT_EQ(SplitPath(c.path, drive, folder, name, extension), c.ok);
    if (c.ok) {
      EXPECT_EQ(drive + folder + name + extension, c.path);
      continue;
    }
    EXPECT_EQ(drive + folder + name + extension, u"");
  }
}

TEST(PathUtilsSplitPathParts, HasNoLengthLimit) {
  const std::u16string tooLong(300, u'n');
  const PathParts parts = SplitPathParts(u"z:\\" + tooLong + u"/" + tooLong + u".txt");
  EXPECT_EQ(parts.drive, u"z:");
  EXPECT_EQ(parts.folder, u"\\" + tooLong + u"/");
  EXPECT_EQ(parts.name, tooLong);
  EXPECT_EQ(parts.extension, u".txt");
}

TEST(PathUtilsToForwardSlashes, CollapsesEverySeparatorRun) {
  struct Case {
    std::u16string path, forward, backward;
  } cases[] = {
      {u"C:\\a\\b", u"C:/a/b", u"C:\\a\\b"},
      {u"C:/a//b", u"C:/a/b", u"C:\\a\\b"},
      {u"C:/a//b/", u"C:/a/b/", u"C:\\a\\b\\"},
      {u"\\\\srv\\x", u"/srv/x", u"\\srv\\x"},
      {u"a\\/\\//b", u"a/b", u"a\\b"},
      {u"////", u"/", u"\\"},
      {u"name", u"name", u"name"},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::u16string forward = c.path;
    ToForwardSlashes(forward);
    EXPECT_EQ(forward, c.forward);

    // Same result as replacing "//" until none is left.
    std::u16string repeated = ReplaceAll(c.path, u"\\", u"/");
    while (repeated.find(u"//") != std::u16string::npos)
      repeated = ReplaceAll(repeated, u"//", u"/");
    EXPECT_EQ(forward, repeated);

    std::u16string backward = c.path;
    ToBackslashes(backward);
    EXPECT_EQ(backward, c.backward);
  }
}

TEST(PathUtilsToForwardSlashes, HandlesLongSeparatorRuns) {
  std::u16string path = u"a" + std::u16string(300000, u'\\') + u"b" + std::u16string(300000, u'/');
  ToForwardSlashes(path);
  EXPECT_EQ(path, u"a/b/");
}

TEST(PathUtilsJoinPathList, JoinsPathsWithoutDrives) {
  EXPECT_EQ(JoinPathList({u"C:\\x\\a.txt", u"D:\\y\\b.txt"}), u"/x/a.txt;/y/b.txt");
  EXPECT_EQ(JoinPathList({u"rel\\c", u"", u"d"}), u"rel/c;;d");
  EXPECT_EQ(JoinPathList({}), u"");
  EXPECT_EQ(ToForwardSlashPath(u"C:\\x\\a.txt"), u"/x/a.txt");
}

TEST(PathUtilsGetFolderOfPath, RemovesLastComponent) {
  struct Case {
    std::u16string path, expected;
  } cases[] = {
      {u"C:/a//b/c.txt", u"C:\\a\\b"},
      {u"C:\\b.txt", u"C:\\"},
      {u"b.txt", u""},
      {u"C:\\a\\b\\", u"C:\\a\\b"},
      {u"C:/a///b/c", u"C:\\a\\\\b"}, // one pass: three separators become two
      {u"\\\\srv\\share\\f", u"\\srv\\share"},
      {u"\\f", u"\\"},
      {u"C:\\", u"C:\\"},
      {u"C:", u"C:"},
      {u"C:f", u"C:"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFolderOfPath(c.path), c.expected);
  }
}

TEST(PathUtilsRemoveTrailingSeparator, DropsOneSeparator) {
  struct Case {
    std::u16string path, expected;
  } cases[] = {
      {u"C:/a//", u"C:/a/"}, {u"C:\\a\\", u"C:\\a"}, {u"C:/a", u"C:/a"},
      {u"/", u""},           {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::u16string path = c.path;
    RemoveTrailingSeparator(path);
    EXPECT_EQ(path, c.expected);
  }
}

TEST(PathUtilsSplitFolderAndName, CutsAtLastSeparator) {
  struct Case {
    std::u16string path, folder, name;
  } cases[] = {
      {u"C:/a/b.txt", u"C:/a", u"b.txt"},
      {u"C:\\a/b\\c", u"C:\\a/b", u"c"},
      {u"b.txt", u"b.txt", u"b.txt"},
      {u"C:\\a\\", u"C:\\a", u""},
      {u"/x", u"", u"x"},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::u16string folder = u"stale", name = u"stale";
    SplitFolderAndName(c.path, folder, name);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(name, c.name);
  }
}

TEST(PathUtilsGetPathBelowFolder, CountsComponents) {
  struct Case {
    std::u16string folder, path, expected;
  } cases[] = {
      {u"C:\\base", u"C:\\base\\sub\\f.txt", u"sub\\f.txt"},
      {u"C:\\base\\x\\y", u"C:\\other", u"x\\y"},
      {u"C:/base/", u"C:\\base//sub", u"sub"},
      {u"C:\\p\\q", u"D:\\r\\s\\t.txt", u"t.txt"}, // names are not compared
      {u"C:\\a\\b", u"C:\\a\\b", u""},
      {u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + u" | " + c.path);
    EXPECT_EQ(GetPathBelowFolder(c.folder, c.path), c.expected);
  }
}

TEST(PathUtilsSplitPathComponents, ListsNonEmptyComponents) {
  struct Expected {
    std::u16string text, lower;
    int hasDot;
  };
  struct Case {
    std::u16string path;
    std::vector<Expected> expected;
  } cases[] = {
      {u"C:/Dir//File.TXT", {{u"C:", u"c:", 0}, {u"Dir", u"dir", 0}, {u"File.TXT", u"file.txt", 1}}},
      {u"\\\\Srv\\x.\\", {{u"Srv", u"srv", 0}, {u"x.", u"x.", 1}}},
      {u"\x0100" u"B", {{u"\x0100" u"B", u"\x0101" u"b", 0}}},
      {u"//", {}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<PathSegment> segments(2);
    SplitPathComponents(c.path, segments);
    ASSERT_EQ(segments.size(), c.expected.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
      EXPECT_EQ(segments[i].text, c.expected[i].text);
      EXPECT_EQ(segments[i].lower, c.expected[i].lower);
      EXPECT_EQ(segments[i].hasDot, c.expected[i].hasDot);
    }
  }
}

} // namespace
} // namespace zop
