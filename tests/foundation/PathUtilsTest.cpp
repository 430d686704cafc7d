#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

TEST(PathUtilsGetPathPart, ReturnsEachPart) {
  const std::wstring full = L"C:\\dir\\sub\\file.tar.gz";
  struct Case {
    std::wstring path;
    int part;
    std::wstring expected;
  } cases[] = {
      {full, 0, L"C:/dir/sub/"},
      {full, 1, L"file.tar"},
      {full, 2, L".gz"},
      {full, 3, L"file.tar.gz"},
      {full, 4, L"/dir/sub/file.tar.gz"},
      {full, 5, L"C:"},
      {full, 6, L""},
      {full, -1, L""},
      {L"abc", 0, L""},
      {L"abc", 1, L"abc"},
      {L"abc", 2, L""},
      {L"abc", 3, L"abc"},
      {L"x/.profile", 1, L""},
      {L"x/.profile", 2, L".profile"},
      {L"x/.profile", 3, L".profile"},
      {L"", 3, L""},
      {L"", 4, L""},
      {L"C:/a//b\\f", 0, L"C:/a//b/"}, // doubled separators stay
      {L"d.x\\file", 2, L""},          // a dot in the folder is no extension
      {L"d.x\\file", 0, L"d.x/"},
      {L"C:name.txt", 4, L"name.txt"},
      {L"C:name.txt", 0, L"C:"},
      {L"/dir/", 3, L""},
      {L"/dir/", 4, L"/dir/"},
      {L"a.", 2, L"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " part " << c.part);
    EXPECT_EQ(GetPathPart(c.path, static_cast<PathPart>(c.part)), c.expected);
  }
}

TEST(PathUtilsSplitPath, SplitsIntoFourParts) {
  std::wstring drive, folder, name, extension;
  ASSERT_TRUE(SplitPath(L"C:\\dir/sub\\file.tar.gz", drive, folder, name, extension));
  EXPECT_EQ(drive, L"C:");
  EXPECT_EQ(folder, L"\\dir/sub\\");
  EXPECT_EQ(name, L"file.tar");
  EXPECT_EQ(extension, L".gz");

  ASSERT_TRUE(SplitPath(L"readme", drive, folder, name, extension));
  EXPECT_EQ(drive, L"");
  EXPECT_EQ(folder, L"");
  EXPECT_EQ(name, L"readme");
  EXPECT_EQ(extension, L"");
}

TEST(PathUtilsSplitPath, FailsWhenAPartIsTooLong) {
  const std::wstring longest(259, L'n');
  const std::wstring tooLong(260, L'n');
  struct Case {
    std::wstring path;
    bool ok;
  } cases[] = {
      {L"C:/" + longest + L".txt", true},
      {L"C:/" + tooLong + L".txt", false},
      {L"C:/" + tooLong + L"/a.txt", false},
      {L"C:/a" + std::wstring(L".") + tooLong, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.size());
    std::wstring drive = L"x", folder = L"x", name = L"x", extension = L"x";
    EXPECT_EQ(SplitPath(c.path, drive, folder, name, extension), c.ok);
    if (c.ok) {
      EXPECT_EQ(drive + folder + name + extension, c.path);
      continue;
    }
    EXPECT_EQ(drive + folder + name + extension, L"");
  }
}

TEST(PathUtilsToForwardSlashes, CollapsesEverySeparatorRun) {
  struct Case {
    std::wstring path, forward, backward;
  } cases[] = {
      {L"C:\\a\\b", L"C:/a/b", L"C:\\a\\b"},
      {L"C:/a//b", L"C:/a/b", L"C:\\a\\b"},
      {L"C:/a//b/", L"C:/a/b/", L"C:\\a\\b\\"},
      {L"\\\\srv\\x", L"/srv/x", L"\\srv\\x"},
      {L"a\\/\\//b", L"a/b", L"a\\b"},
      {L"////", L"/", L"\\"},
      {L"name", L"name", L"name"},
      {L"", L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::wstring forward = c.path;
    ToForwardSlashes(forward);
    EXPECT_EQ(forward, c.forward);

    // Same result as replacing "//" until none is left.
    std::wstring repeated = ReplaceAll(c.path, L"\\", L"/");
    while (repeated.find(L"//") != std::wstring::npos)
      repeated = ReplaceAll(repeated, L"//", L"/");
    EXPECT_EQ(forward, repeated);

    std::wstring backward = c.path;
    ToBackslashes(backward);
    EXPECT_EQ(backward, c.backward);
  }
}

TEST(PathUtilsToForwardSlashes, HandlesLongSeparatorRuns) {
  std::wstring path = L"a" + std::wstring(300000, L'\\') + L"b" + std::wstring(300000, L'/');
  ToForwardSlashes(path);
  EXPECT_EQ(path, L"a/b/");
}

TEST(PathUtilsJoinPathList, JoinsPathsWithoutDrives) {
  EXPECT_EQ(JoinPathList({L"C:\\x\\a.txt", L"D:\\y\\b.txt"}), L"/x/a.txt;/y/b.txt");
  EXPECT_EQ(JoinPathList({L"rel\\c", L"", L"d"}), L"rel/c;;d");
  EXPECT_EQ(JoinPathList({}), L"");
  EXPECT_EQ(ToForwardSlashPath(L"C:\\x\\a.txt"), L"/x/a.txt");
}

TEST(PathUtilsGetFolderOfPath, RemovesLastComponent) {
  struct Case {
    std::wstring path, expected;
  } cases[] = {
      {L"C:/a//b/c.txt", L"C:\\a\\b"},
      {L"C:\\b.txt", L"C:\\"},
      {L"b.txt", L""},
      {L"C:\\a\\b\\", L"C:\\a\\b"},
      {L"C:/a///b/c", L"C:\\a\\\\b"}, // one pass: three separators become two
      {L"\\\\srv\\share\\f", L"\\srv\\share"},
      {L"\\f", L"\\"},
      {L"C:\\", L"C:\\"},
      {L"C:", L"C:"},
      {L"C:f", L"C:"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFolderOfPath(c.path), c.expected);
  }
}

TEST(PathUtilsRemoveTrailingSeparator, DropsOneSeparator) {
  struct Case {
    std::wstring path, expected;
  } cases[] = {
      {L"C:/a//", L"C:/a/"}, {L"C:\\a\\", L"C:\\a"}, {L"C:/a", L"C:/a"},
      {L"/", L""},           {L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::wstring path = c.path;
    RemoveTrailingSeparator(path);
    EXPECT_EQ(path, c.expected);
  }
}

TEST(PathUtilsSplitFolderAndName, CutsAtLastSeparator) {
  struct Case {
    std::wstring path, folder, name;
  } cases[] = {
      {L"C:/a/b.txt", L"C:/a", L"b.txt"},
      {L"C:\\a/b\\c", L"C:\\a/b", L"c"},
      {L"b.txt", L"b.txt", L"b.txt"},
      {L"C:\\a\\", L"C:\\a", L""},
      {L"/x", L"", L"x"},
      {L"", L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::wstring folder = L"stale", name = L"stale";
    SplitFolderAndName(c.path, folder, name);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(name, c.name);
  }
}

TEST(PathUtilsGetPathBelowFolder, CountsComponents) {
  struct Case {
    std::wstring folder, path, expected;
  } cases[] = {
      {L"C:\\base", L"C:\\base\\sub\\f.txt", L"sub\\f.txt"},
      {L"C:\\base\\x\\y", L"C:\\other", L"x\\y"},
      {L"C:/base/", L"C:\\base//sub", L"sub"},
      {L"C:\\p\\q", L"D:\\r\\s\\t.txt", L"t.txt"}, // names are not compared
      {L"C:\\a\\b", L"C:\\a\\b", L""},
      {L"", L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + L" | " + c.path);
    EXPECT_EQ(GetPathBelowFolder(c.folder, c.path), c.expected);
  }
}

TEST(PathUtilsSplitPathComponents, ListsNonEmptyComponents) {
  struct Expected {
    std::wstring text, lower;
    int hasDot;
  };
  struct Case {
    std::wstring path;
    std::vector<Expected> expected;
  } cases[] = {
      {L"C:/Dir//File.TXT", {{L"C:", L"c:", 0}, {L"Dir", L"dir", 0}, {L"File.TXT", L"file.txt", 1}}},
      {L"\\\\Srv\\x.\\", {{L"Srv", L"srv", 0}, {L"x.", L"x.", 1}}},
      {L"\x0100" L"B", {{L"\x0100" L"B", L"\x0101" L"b", 0}}},
      {L"//", {}},
      {L"", {}},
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
