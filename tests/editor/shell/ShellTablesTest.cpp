#include "editor/shell/ShellTables.h"

#include <gtest/gtest.h>

#include <string>

namespace zop {
namespace {

TEST(ShellTablesTest, SkeletonFileOfEachKind) {
  struct Case {
    NodeKind kind;
    std::u16string fileName;
  };
  const Case cases[] = {
      {NodeKind::Project, u"Empty.zopEdit"},
      {NodeKind::Pattern, u"x.Empty_pattern.txt.zpt"},
      {NodeKind::Type, u"Empty_type.zdt"},
      {NodeKind::Input, u""},
      {NodeKind::Output, u""},
      {NodeKind::None, u""},
      {static_cast<NodeKind>(99), u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SkeletonFileName(c.kind), c.fileName) << static_cast<int>(c.kind);
}

const CATEGORYENTRY* Category(std::u16string_view name) {
  for (const CATEGORYENTRY& entry : DefaultCategoryTable)
    if (entry.name == name)
      return &entry;
  return nullptr;
}

// COLORREF is 0x00BBGGRR.
TEST(ShellTablesTest, SelectionAndErrorPaintWhiteOnTheirBackground) {
  const CATEGORYENTRY* selection = Category(u"Selection");
  const CATEGORYENTRY* error = Category(u"Error");
  ASSERT_NE(selection, nullptr);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(selection->textColour, 0x00FFFFFFu);
  EXPECT_EQ(selection->backgroundColour, 0x00808080u);
  EXPECT_EQ(error->textColour, 0x00FFFFFFu);
  EXPECT_EQ(error->backgroundColour, 0x000000FFu);
}

} // namespace
} // namespace zop
