#include "editor/shell/MyEdit.h"

#include "editor/shell/EditContextMenu.h"
#include "editor/shell/FilePrompt.h"
#include "editor/shell/ZopEditApp.h"
#include "tests/editor/shell/FixedScreenInfo.h"
#include "tests/support/RecordingMessageSink.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <string>
#include <vector>

namespace zop {
namespace {

TEST(CMyEdit, ShowsWhiteFixedPitchCourierNewTextOnBlack) {
  CMyEdit edit;
  EXPECT_EQ(edit.font().family(), QStringLiteral("Courier New"));
  EXPECT_EQ(edit.font().pointSize(), 10);
  EXPECT_TRUE(edit.font().fixedPitch());
  EXPECT_TRUE(QFontInfo(edit.font()).fixedPitch()); // what the font system gave

  edit.resize(200, 80);
  edit.SetText(u"MMMM");
  edit.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
  const QImage image = edit.viewport()->grab().toImage();
  EXPECT_EQ(image.pixel(image.width() - 5, image.height() - 5), qRgb(0, 0, 0));
  int white = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(255, 255, 255))
        ++white;
  EXPECT_GT(white, 10);
}

TEST(CMyEdit, EveryChangeIsAnUndoStepOfItsOwn) {
  CMyEdit edit;
  QTest::keyClicks(&edit, QStringLiteral("abc"));
  ASSERT_EQ(edit.Text(), u"abc");
  EXPECT_EQ(edit.UndoSteps(), 3);
  const std::u16string afterUndo[] = {u"ab", u"a", u"", u""};
  for (const std::u16string& expected : afterUndo) {
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.Text(), expected);
  }
  QTest::keyClick(&edit, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(edit.Text(), u"a");

  // Typing over a selection is one step; a new change drops what redo had.
  QTest::keyClicks(&edit, QStringLiteral("bc"));
  edit.OnCommand(EditCommandId::SelectAll);
  QTest::keyClicks(&edit, QStringLiteral("z"));
  EXPECT_EQ(edit.Text(), u"z");
  EXPECT_EQ(edit.RedoSteps(), 0);
  edit.OnCommand(EditCommandId::Undo);
  EXPECT_EQ(edit.Text(), u"abc");
  edit.OnCommand(EditCommandId::Redo);
  EXPECT_EQ(edit.Text(), u"z");
}

TEST(CMyEdit, KeepsTheLast150StepsAndSetTextStartsAgain) {
  CMyEdit edit;
  edit.SetText(u"start");
  EXPECT_EQ(edit.UndoSteps(), 0);
  QTest::keyClick(&edit, Qt::Key_End);
  QTest::keyClicks(&edit, QString(CMyEdit::kUndoLimit + 1, u'x'));
  EXPECT_EQ(edit.UndoSteps(), CMyEdit::kUndoLimit);
  for (int step = 0; step < CMyEdit::kUndoLimit + 1; ++step)
    edit.Undo();
  EXPECT_EQ(edit.Text(), u"startx"); // the first x is no longer undoable
}

TEST(CMyEdit, InsertsTheChosenFileNameOverTheSelectionUndoably) {
  CMyEdit edit;
  std::vector<int> asked;
  std::u16string answer = u"main.zop";
  edit.SetFileNameSource([&](int id) {
    asked.push_back(id);
    return answer;
  });
  edit.SetText(u"a=old");
  QTextCursor cursor = edit.textCursor();
  cursor.setPosition(2);
  cursor.setPosition(5, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
  edit.OnCommand(EditCommandId::InsertFileName);
  EXPECT_EQ(edit.Text(), u"a=main.zop");
  EXPECT_EQ(edit.UndoSteps(), 1);
  edit.Undo();
  EXPECT_EQ(edit.Text(), u"a=old");

  answer.clear(); // cancelled
  edit.OnCommand(EditCommandId::InsertFilePath);
  EXPECT_EQ(edit.Text(), u"a=old");
  EXPECT_EQ(edit.UndoSteps(), 0);
  EXPECT_EQ(asked, (std::vector<int>{35706, 35708}));
}

class ScriptedPrompt final : public FilePrompt {
public:
  std::u16string ChooseExistingFile(const std::u16string& title) override {
    titles.push_back(title);
    return u"/p/src/main.zop";
  }
  std::vector<std::u16string> titles;
};

// A window that holds the application for the fields inside it, as zopEdit's main frame does.
class AppWindow final : public QWidget, public AppServicesHolder {
public:
  explicit AppWindow(AppServices& app) : app_(app) {}
  AppServices& App() const override { return app_; }

private:
  AppServices& app_;
};

TEST(CMyEdit, WithoutASourceTheApplicationBehindItsWindowChoosesTheFile) {
  AppSetup setup;
  auto prompt = std::make_unique<ScriptedPrompt>();
  const ScriptedPrompt& asked = *prompt;
  setup.prompt = std::move(prompt);
  setup.sink = std::make_unique<test::RecordingMessageSink>();
  setup.screen = std::make_unique<test::FixedScreenInfo>(ScreenRect{0, 0, 800, 600});
  setup.installCrashHandler = false;
  CzopEditApp app(std::move(setup));
  AppWindow window(app);
  auto* edit = new CMyEdit(&window);
  edit->OnCommand(EditCommandId::InsertFolder);
  EXPECT_EQ(edit->Text(), u"/p/src/");
  EXPECT_EQ(asked.titles, (std::vector<std::u16string>{app.Texts().String(EditCommandId::InsertFolder)}));
}

// The ids of the menu's entries, 0 for a separator, -1 for a submenu.
std::vector<int> Ids(const QMenu& menu) {
  std::vector<int> ids;
  for (const QAction* action : menu.actions())
    ids.push_back(action->isSeparator() ? 0 : action->menu() ? -1 : action->data().toInt());
  return ids;
}

TEST(CMyEdit, ContextMenuHasTheInsertFileNamePopupOnTopThenTheEditCommands) {
  CMyEdit edit;
  edit.SetFileNameSource([](int id) { return id == EditCommandId::InsertFolder ? u"/p/src/" : u""; });
  const std::unique_ptr<QMenu> menu = edit.BuildContextMenu();
  EXPECT_EQ(Ids(*menu), (std::vector<int>{-1, 0, 57643, 57644, 0, 57635, 57634, 57637, 32951, 0, 57642}));
  QMenu* insert = menu->actions().front()->menu();
  EXPECT_EQ(insert->title(), QStringLiteral("Einfügen Dateiname"));
  EXPECT_EQ(Ids(*insert), (std::vector<int>{35706, 35707, 35708}));
  EXPECT_EQ(insert->actions()[1]->text(), QStringLiteral("Einfügen nur Dateipfad"));
  EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("&Rückgängig machen\tCtrl+Z"));
  EXPECT_EQ(menu->actions()[10]->text(), QStringLiteral("&Alles auswählen"));

  // The entries carry their commands out on this field.
  insert->actions()[1]->trigger();
  EXPECT_EQ(edit.Text(), u"/p/src/");
  menu->actions()[10]->trigger();
  menu->actions()[8]->trigger();
  EXPECT_EQ(edit.Text(), u"");
  menu->actions()[2]->trigger();
  EXPECT_EQ(edit.Text(), u"/p/src/");
}

} // namespace
} // namespace zop
