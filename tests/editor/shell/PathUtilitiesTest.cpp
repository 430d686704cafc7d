#include "editor/shell/PathUtilities.h"
#include "foundation/SetCurrentDirectory.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zop {
namespace {

TEST(MakeRelativePath, SeesThePathFromTheBaseFolder) {
  struct Case {
    std::u16string path, base, expected;
  } cases[] = {
      {u"C:/p/q/f.zop", u"C:/p", u"./q/f.zop"},
      {u"C:/p/x.zop", u"C:/p/q", u"../x.zop"},
      {u"C:/P/Q", u"c:\\p\\q\\", u"."},
      {u"C:/p", u"C:/p/q", u"../"},
      {u"C:/x/y", u"C:/p", u"/x/y"},
      {u"/p/q/f.zop", u"/p", u"./q/f.zop"},
      {u"/home/a/x", u"/srv/b", u"/home/a/x"}, // the first folder is no drive
      {u"/home/A/x", u"/home/a", u"../A/x"},   // Linux names differ by case
      {u"/a/b/c", u"/a/x/y", u"../../b/c"},
      {u"/a//b/", u"/a/b", u"."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakeRelativePath(c.path, c.base), c.expected) << c.path << " from " << c.base;
}

TEST(IsSamePath, FoldsCaseOnlyForTwoDrivePaths) {
  struct Case {
    std::u16string first, second;
    bool expected;
  } cases[] = {
      {u"C:/A/b", u"c:\\a\\B", true},
      {u"/home/A/x", u"/home/a/x", false},
      {u"/home/a//x", u"\\home\\a\\x", true},
      {u"/C:/a", u"/c:/a", false},
      {u"1:/a", u"1:/A", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSamePath(c.first, c.second), c.expected) << c.first << " vs " << c.second;
}

TEST(ResolveFullPath, KeepsARootAndDropsTrailingSlashes) {
  struct Case {
    std::u16string path, expected;
  } cases[] = {
      {u"/", u"/"},
      {u"//", u"/"},
      {u"C:/", u"C:"},
      {u"C:\\a\\b\\", u"C:/a/b"},
      {u"/a/./b/../c/", u"/a/c"},
  };
  for (const Case& c : cases) {
    std::u16string full = u"old";
    EXPECT_TRUE(ResolveFullPath(full, c.path)) << c.path;
    EXPECT_EQ(full, c.expected) << c.path;
  }
}

TEST(ResolveFullPath, ResolvesARelativePathInTheCurrentFolder) {
  test::TempDir dir;
  const std::string real = std::filesystem::canonical(dir.path()).string(); // ASCII
  const std::u16string folder(real.begin(), real.end());
  CSetCurrentDirectory current(folder);
  std::u16string full;
  ASSERT_TRUE(ResolveFullPath(full, u"sub\\x.zop"));
  EXPECT_EQ(full, folder + u"/sub/x.zop");
  ASSERT_TRUE(ResolveFullPath(full, u""));
  EXPECT_EQ(full, folder);
}

TEST(GetPathComponent, SplitsIntoTheFiveParts) {
  const std::u16string path = u"/home/u/p/demo.zopEdit";
  struct Case {
    std::u16string path;
    int component;
    std::u16string expected;
  } cases[] = {
      {path, 0, u""},
      {path, 1, u"/home/u/p/"},
      {path, 2, u"demo"},
      {path, 3, u".zopEdit"},
      {path, 4, u"demo.zopEdit"},
      {path, 5, u""},
      {u"C:\\a\\b.c.txt", 0, u"C:"},
      {u"C:\\a\\b.c.txt", 1, u"/a/"},
      {u"C:\\a\\b.c.txt", 2, u"b.c"},
      {u"", 4, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPathComponent(c.path, static_cast<PathComponent>(c.component)), c.expected)
        << c.path << " part " << c.component;
}

TEST(AppendFilterExtension, AppendsAnExtensionThatDiffers) {
  struct Case {
    std::u16string path, pattern, expected;
  } cases[] = {
      {u"a.ZOP", u"*.zop", u"a.ZOP.zop"},
      {u"a.zop", u"*.zop", u"a.zop"},
      {u"a.zop", u"*.*", u"a.zop"},
      {u"a", u"**.txt", u"a.txt"},
      {u"d.x/a", u"*.x", u"d.x/a.x"},
  };
  for (const Case& c : cases) {
    std::u16string path = c.path;
    AppendFilterExtension(path, c.pattern);
    EXPECT_EQ(path, c.expected) << c.path << " with " << c.pattern;
  }
}

TEST(PathUtilities, SlashFormsAndNameParts) {
  EXPECT_EQ(NormalizeToBackslashes(u"\\\\server/share//x"), u"\\server\\share\\x");
  std::u16string slashes = u"C:\\a\\\\b//c";
  NormalizeToSlashes(slashes);
  EXPECT_EQ(slashes, u"C:/a/b/c");

  struct Case {
    std::u16string path, name, parent, extension, title;
  } cases[] = {
      {u"C:/a//b/c.txt", u"c.txt", u"C:\\a\\b", u".txt", u"c"},
      {u"C:\\b.txt", u"b.txt", u"C:\\", u".txt", u"b"},
      {u"/x.y/file", u"file", u"\\x.y", u"", u"file"},
      {u"/file.tar.gz", u"file.tar.gz", u"\\", u".gz", u"file.tar"},
      {u"name", u"name", u"", u"", u"name"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetFileNamePart(c.path), c.name) << c.path;
    EXPECT_EQ(GetParentFolder(c.path), c.parent) << c.path;
    EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(GetFileTitleOnly(c.path), c.title) << c.path;
  }
}

} // namespace
} // namespace zop
