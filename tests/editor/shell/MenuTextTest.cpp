#include "editor/shell/MenuFromTextFile.h"
#include "editor/shell/MenuText.h"
#include "foundation/TextFileReporter.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zop {

void PrintTo(const MENUTEXTENTRY& entry, std::ostream* out) {
  *out << "{" << entry.id << ", \"" << test::Utf8(entry.label) << "\", \"" << test::Utf8(entry.path) << "\"}";
}
void PrintTo(const MenuTextItem& item, std::ostream* out) {
  *out << "{" << item.id << ", \"" << test::Utf8(item.text) << "\"";
  for (const MenuTextItem& sub : item.items) {
    *out << " ";
    PrintTo(sub, out);
  }
  *out << "}";
}

namespace {

namespace fs = std::filesystem;

constexpr int kBase = 100;
constexpr MenuTextFile kFlatFile{u"Menus", u"flat.txt", kBase, MenuTextForm::Flat, true};
constexpr MenuTextFile kSubmenuFile{u"Menus", u"sub.txt", kBase, MenuTextForm::Submenus, true};

// A program folder holding menu files.
class MenuFiles : public testing::Test {
protected:
  void SetUp() override { fs::create_directories(temp / "Menus"); }
  void Write(const MenuTextFile& file, const std::string& bytes) {
    test::WriteBytes(temp / ("Menus/" + test::Utf8(file.fileName)), bytes);
  }
  test::TempDir temp;
  std::u16string folder = temp.utf16();
};

using Entries = std::vector<MENUTEXTENTRY>;
using Items = std::vector<MenuTextItem>;

TEST_F(MenuFiles, EachLineIsAnEntryAndBareLineFeedsReadAsTheirCrLfTwin) {
  struct Case {
    const char* what;
    MenuTextFile file;
    std::string bytes;
    Entries entries;
    Items items;
  } cases[] = {
      {"flat CR LF", kFlatFile, "\"Projects\" \"\"\r\n\"A\" \"a.zop\"\r\n\"B\" \"b.zop\"\r\n",
       {{101, u"A", u"a.zop"}, {102, u"B", u"b.zop"}}, {{101, u"A", {}}, {102, u"B", {}}}},
      {"flat LF, no end", kFlatFile, "\"Projects\" \"\"\n\"A\" \"a.zop\"\n\"B\" \"b.zop\"",
       {{101, u"A", u"a.zop"}, {102, u"B", u"b.zop"}}, {{101, u"A", {}}, {102, u"B", {}}}},
      {"flat CR LF, empty line", kFlatFile, "\"Projects\" \"\"\r\n\"A\" \"a.zop\"\r\n\r\n\"B\" \"b.zop\"\r\n",
       {{101, u"A", u"a.zop"}, {102, u"\r", u""}, {103, u"B", u"b.zop"}},
       {{101, u"A", {}}, {102, u"", {}}, {103, u"B", {}}}},
      {"flat LF, empty line", kFlatFile, "\"Projects\" \"\"\n\"A\" \"a.zop\"\n\n\"B\" \"b.zop\"\n",
       {{101, u"A", u"a.zop"}, {102, u"B", u"b.zop"}}, {{101, u"A", {}}, {102, u"B", {}}}},
      {"flat, no quotes", kFlatFile, "Projects\r\nplain words\r\n\"one quote\r\n",
       {{101, u"plain words\r", u""}, {102, u"one quote\r", u""}},
       {{101, u"plain words", {}}, {102, u"one quote", {}}}},
      {"submenus CR LF", kSubmenuFile, "\"Snippets\" \"\"\r\n\"G\" \"\"\r\n\"A\" \"a.zop\"\r\n\"B\" \"b.zop\"\r\n",
       {{101, u"G", u"\r"}, {102, u"A", u"a.zop"}, {103, u"B", u"b.zop"}},
       {{0, u"G", {{102, u"A", {}}, {103, u"B", {}}}}}},
      {"submenus LF", kSubmenuFile, "\"Snippets\" \"\"\n\"G\" \"\"\n\"A\" \"a.zop\"\n\"B\" \"b.zop\"\n",
       {{101, u"G", u"\r"}, {102, u"A", u"a.zop"}, {103, u"B", u"b.zop"}},
       {{0, u"G", {{102, u"A", {}}, {103, u"B", {}}}}}},
      // The empty line takes no id: the items count on as in the LF twin below.
      {"submenus CR LF, empty line", kSubmenuFile,
       "\"Snippets\" \"\"\r\n\"G\" \"\"\r\n\"A\" \"a.zop\"\r\n\r\n\"B\" \"b.zop\"\r\n\"H\" \"\"\r\n\"C\" \"c.zop\"\r\n",
       {{101, u"G", u"\r"}, {102, u"A", u"a.zop"}, {103, u"\r", u""}, {104, u"B", u"b.zop"}, {105, u"H", u"\r"},
        {106, u"C", u"c.zop"}},
       {{0, u"G", {{102, u"A", {}}, {103, u"B", {}}}}, {0, u"H", {{105, u"C", {}}}}}},
      {"submenus LF, empty line", kSubmenuFile,
       "\"Snippets\" \"\"\n\"G\" \"\"\n\"A\" \"a.zop\"\n\n\"B\" \"b.zop\"\n\"H\" \"\"\n\"C\" \"c.zop\"",
       {{101, u"G", u"\r"}, {102, u"A", u"a.zop"}, {103, u"B", u"b.zop"}, {104, u"H", u"\r"}, {105, u"C", u"c.zop"}},
       {{0, u"G", {{102, u"A", {}}, {103, u"B", {}}}}, {0, u"H", {{105, u"C", {}}}}}},
      {"submenus, items before the first heading", kSubmenuFile,
       "\"Snippets\" \"\"\r\n\"X\" \"x.zop\"\r\n\"G\" \"\"\r\n\"A\" \"a.zop\"\r\n",
       {{101, u"X", u"x.zop"}, {102, u"G", u"\r"}, {103, u"A", u"a.zop"}}, {{0, u"G", {{102, u"A", {}}}}}},
  };
  for (const Case& c : cases) {
    Write(c.file, c.bytes);
    const MenuTextRead read = ReadMenuTextFile(folder, c.file, nullptr);
    EXPECT_TRUE(read.ok) << c.what;
    EXPECT_EQ(read.entries, c.entries) << c.what;
    EXPECT_EQ(LayoutMenuText(read.entries, kBase, c.file.form), c.items) << c.what;
  }
}

TEST(MenuText, CommandsMapBackToTheirEntries) {
  const Entries entries = {{101, u"A", u"a.zop"}, {102, u"B", u"b.zop"}};
  struct Case {
    int command;
    const MENUTEXTENTRY* expected;
  } cases[] = {{100, nullptr}, {101, &entries[0]}, {102, &entries[1]}, {103, nullptr}, {-5, nullptr}};
  for (const Case& c : cases)
    EXPECT_EQ(FindMenuTextEntry(entries, kBase, c.command), c.expected) << c.command;
}

// Counts what the text reader reports.
class CountingReporter final : public CTextFileReporter {
public:
  void CheckFileAccess(const std::u16string&, int) override { ++reports; }
  void ReportFileFailure(TextFileFailure, const std::u16string&, int) override { ++reports; }
  void OpenOutputFile(const std::u16string&, int) override { ++reports; }
  int reports = 0;
};

TEST_F(MenuFiles, TheMenuHoldsTheItemsWithTheirCommandsAndStaysAsItWasWithoutAFile) {
  Write(kSubmenuFile, "\"Snippets\" \"\"\r\n\"&Loops\" \"\"\r\n\"LOOP\" \"l.zop\"\r\n\"If\" \"\"\r\n\"IF\" \"i.zop\"\r\n");
  QMenu menu;
  Entries entries;
  ASSERT_TRUE(BuildMenuFromTextFile(menu, folder, kSubmenuFile, entries, nullptr));
  ASSERT_EQ(menu.actions().size(), 2);
  QMenu* loops = menu.actions()[0]->menu<QMenu*>();
  ASSERT_NE(loops, nullptr);
  EXPECT_EQ(loops->title(), QStringLiteral("&Loops"));
  ASSERT_EQ(loops->actions().size(), 1);
  EXPECT_EQ(loops->actions()[0]->text(), QStringLiteral("LOOP"));
  EXPECT_EQ(MenuTextCommandId(*loops->actions()[0]), 102);
  EXPECT_EQ(FindMenuTextEntry(entries, kBase, 102)->path, u"l.zop");
  EXPECT_EQ(MenuTextCommandId(*menu.actions()[1]->menu<QMenu*>()->actions()[0]), 104);
  EXPECT_EQ(MenuTextCommandId(*menu.actions()[0]), 0);

  // A missing file: no entries, the menu unchanged, nothing reported.
  QMenu other;
  other.addAction(QStringLiteral("kept"));
  CountingReporter reporter;
  EXPECT_FALSE(BuildMenuFromTextFile(other, folder, kFlatFile, entries, &reporter));
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(other.actions().size(), 1);
  EXPECT_EQ(reporter.reports, 0);

  // One that cannot be read is reported.
  fs::create_directories(temp / "Menus/flat.txt");
  EXPECT_FALSE(BuildMenuFromTextFile(other, folder, kFlatFile, entries, &reporter));
  EXPECT_EQ(reporter.reports, 1);
  EXPECT_EQ(other.actions().size(), 1);
}

TEST_F(MenuFiles, TheNewProjectItemIsBuiltAnewFromTheFileEachTime) {
  QMenu project;
  QAction* create = project.addAction(QStringLiteral("&Neu"));
  Entries entries;
  Write(kFlatFile, "\"Projects\" \"\"\r\n\"A\" \"a.zop\"\r\n");
  ASSERT_TRUE(AttachMenuFromTextFile(*create, project, folder, kFlatFile, entries, nullptr));
  ASSERT_NE(create->menu<QMenu*>(), nullptr);
  EXPECT_EQ(create->menu<QMenu*>()->actions().size(), 1);

  Write(kFlatFile, "\"Projects\" \"\"\r\n\"A\" \"a.zop\"\r\n\"B\" \"b.zop\"\r\n");
  ASSERT_TRUE(AttachMenuFromTextFile(*create, project, folder, kFlatFile, entries, nullptr));
  ASSERT_EQ(create->menu<QMenu*>()->actions().size(), 2);
  EXPECT_EQ(MenuTextCommandId(*create->menu<QMenu*>()->actions()[1]), 102);
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(project.findChildren<QMenu*>().size(), 1); // the earlier submenu is gone

  fs::remove(temp / "Menus/flat.txt");
  EXPECT_FALSE(AttachMenuFromTextFile(*create, project, folder, kFlatFile, entries, nullptr));
  EXPECT_EQ(create->menu<QMenu*>(), nullptr);
  EXPECT_TRUE(project.findChildren<QMenu*>().empty());
  EXPECT_TRUE(entries.empty());
}

// The files the program ships: the standard project is the second project entry
// (33223), and every snippet's command finds its own entry.
TEST(MenuText, TheShippedFilesGiveTheirMenus) {
  const std::u16string program = [] {
    const std::string folder = PROGRAM_FOLDER;
    return std::u16string(folder.begin(), folder.end());
  }();
  const MenuTextRead projects = ReadMenuTextFile(program, kCreateProjectMenuFile, nullptr);
  ASSERT_TRUE(projects.ok);
  ASSERT_NE(FindMenuTextEntry(projects.entries, 33221, 33223), nullptr);
  EXPECT_FALSE(FindMenuTextEntry(projects.entries, 33221, 33223)->path.empty());

  for (const MenuTextFile& file : {kInsertMenuFile, kReplaceWithMenuFile}) {
    const MenuTextRead read = ReadMenuTextFile(program, file, nullptr);
    ASSERT_TRUE(read.ok) << file.fileName;
    const Items items = LayoutMenuText(read.entries, file.baseId, file.form);
    ASSERT_FALSE(items.empty()) << file.fileName;
    for (const MenuTextItem& item : items) {
      for (const MenuTextItem& leaf : item.id == 0 ? item.items : Items{item}) {
        const MENUTEXTENTRY* entry = FindMenuTextEntry(read.entries, file.baseId, leaf.id);
        ASSERT_NE(entry, nullptr) << leaf.text;
        EXPECT_EQ(entry->label, leaf.text) << file.fileName;
        EXPECT_FALSE(entry->path.empty() || entry->path == u"\r") << leaf.text;
      }
    }
  }
}

} // namespace
} // namespace zop
