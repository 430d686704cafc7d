#include "editor/shell/AppProfile.h"
#include "editor/shell/CommandImages.h"
#include "editor/shell/InsertFileNameMenu.h"
#include "editor/shell/LanguageTexts.h"
#include "editor/shell/MenuImages.h"
#include "editor/shell/RecentFileNames.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zop {

void PrintTo(const MenuImage& image, std::ostream* out) {
  *out << "{kind " << static_cast<int>(image.kind) << ", " << image.command << "}";
}

namespace {

using Shapes = std::vector<MenuItemShape>;

MenuImage Of(int command) { return {MenuImageKind::Command, command}; }
constexpr MenuImage kUnchanged{};
constexpr MenuImage kProgram{MenuImageKind::Program, 0};

// A submenu holding the commands.
MenuItemShape Submenu(std::vector<int> commands) {
  MenuItemShape shape{-1, {}};
  for (int command : commands)
    shape.items.push_back({command, {}});
  return shape;
}

TEST(MenuImages, ItemsBorrowTheImagesOfTheirCommandsAndSubmenus) {
  struct Case {
    const char* what;
    MenuItemShape item;
    MenuImage expected;
  } cases[] = {
      {"separator", {0, {}}, kUnchanged},
      {"plain command", {57602, {}}, kUnchanged},
      {"close project", {32889, {}}, Of(32889)},
      {"add file entry", {32995, {}}, Of(33049)},
      {"create file", {32996, {}}, Of(33048)},
      {"create-project entry", {33222, {}}, Of(32984)},
      {"replace-with entry", {33601, {}}, Of(32984)},
      {"snippet entry", {34705, {}}, Of(32984)},
      {"replace-with submenu", Submenu({33601, 33602}), Of(33011)},
      {"snippet submenu", Submenu({34702}), Of(35801)},
      {"menu holding the snippet submenus", {-1, {{57602, {}}, Submenu({34702})}}, Of(35801)},
      {"insert-file-name submenu (also snippet ids)", Submenu({35706, 35707, 35708}), Of(35802)},
      {"copy file name", Submenu({33006, 33007}), Of(33010)},
      {"new files", Submenu({33301, 33320}), Of(33050)},
      {"existing files", Submenu({33320, 33301}), Of(33051)},
      {"create-project submenu", Submenu({33221, 33222}), Of(32887)},
      {"recent projects", Submenu({57616}), kProgram},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PopupMenuImages({c.item}), std::vector<MenuImage>{c.expected}) << c.what;
}

TEST(MenuImages, TheRecentProjectsSubmenuEndsTheWalk) {
  const Shapes popup = {{32889, {}}, Submenu({57616, 57617}), {32889, {}}, Submenu({33601})};
  EXPECT_EQ(PopupMenuImages(popup), (std::vector<MenuImage>{Of(32889), kProgram, kUnchanged, kUnchanged}));
}

TEST(MenuImages, EveryLentImageHasAnIcon) {
  for (int command : {32887, 32889, 32984, 33010, 33011, 33048, 33049, 33050, 33051, 35801, 35802})
    EXPECT_FALSE(CommandImage(command).isNull()) << command;
  EXPECT_TRUE(CommandImage(57602).isNull());
  EXPECT_TRUE(MarksContextItem(33049));
  EXPECT_TRUE(MarksContextItem(32995));
  EXPECT_FALSE(MarksContextItem(32996));
}

TEST(RecentFileNames, TheProfilesListUpToItsFirstGapHasIconsForItsCommands) {
  test::TempDir temp;
  CAppProfile profile(temp.utf16("zopEdit.conf"));
  for (int i : {1, 2, 3, 4, 5, 7})
    profile.WriteProfileString(u"Recent File List", u"File" + std::u16string(1, u'0' + i),
                               u"/p/demo" + std::u16string(1, u'0' + i) + u".zopEdit");
  const std::vector<std::u16string> names = GetRecentFileNames(profile);
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0], u"/p/demo1.zopEdit");
  EXPECT_EQ(names[4], u"/p/demo5.zopEdit");
  for (int command = 57616; command <= 57630; ++command)
    EXPECT_EQ(RecentFileCommandIcon(names, command).isNull(), command > 57620) << command;

  QMenu menu;
  AddRecentFileActions(menu, names);
  ASSERT_EQ(menu.actions().size(), 5);
  EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("demo1\t/p/demo1.zopEdit"));
  EXPECT_EQ(menu.actions()[4]->data().toInt(), 57620);
  EXPECT_FALSE(menu.actions()[4]->icon().isNull());

  EXPECT_TRUE(GetRecentFileNames(CAppProfile(temp.utf16("empty.conf"))).empty());
}

TEST(RecentFileNames, TheMenuTextIsTheNameATabAndTheSlashedPath) {
  EXPECT_EQ(RecentFileMenuText(u"C:\\Projects\\Demo\\demo.zopEdit"), u"demo\tC:/Projects/Demo/demo.zopEdit");
  EXPECT_EQ(RecentFileMenuText(u"/p/R&D/a&b.zopEdit"), u"a&&b\t/p/R&&D/a&&b.zopEdit");
}

TEST(InsertFileNameMenu, TheSubmenuComesFirstWithTheThreeCommands) {
  QMenu target;
  target.addAction(QStringLiteral("Ausschneiden"));
  QMenu* submenu = InsertResourceSubMenu(target, CLanguageTexts::BuiltIn());
  ASSERT_EQ(target.actions().size(), 2);
  EXPECT_EQ(target.actions()[0]->menu<QMenu*>(), submenu);
  EXPECT_EQ(submenu->title(), QStringLiteral("Einfügen Dateiname"));
  ASSERT_EQ(submenu->actions().size(), 3);
  EXPECT_EQ(submenu->actions()[0]->text(), QStringLiteral("Einfügen nur Dateiname"));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(submenu->actions()[i]->data().toInt(), 35706 + i);

  QMenu empty;
  InsertResourceSubMenu(empty, CLanguageTexts::BuiltIn());
  EXPECT_EQ(empty.actions().size(), 1);
}

} // namespace
} // namespace zop
