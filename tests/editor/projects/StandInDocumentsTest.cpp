/*
 * Checks the dialog that asks whether to reload a file, the text document with its view, and the
 * folder, generation and documentation documents. The dialog tests run the real question and
 * answer it from a queued timer. The text tests write a file into a temporary folder, open it, act
 * through the view and compare view, document and disk. Text set in the view marks the document
 * modified, and a save hint sent to the view writes the file and clears that mark.
 */
#include "editor/projects/DlgReloadFile.h"
#include "editor/projects/DocuDoc.h"
#include "editor/projects/FolderDoc.h"
#include "editor/projects/GenerationDoc.h"
#include "editor/projects/ZopEditDoc.h"
#include "editor/shell/LanguageTexts.h"
#include "editor/shell/ShellTables.h"
#include "tests/support/TempDir.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace zop {
namespace {

std::string ReadBytes(const std::string& path) {
  // A missing file gives an empty string, just as an empty file does.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Runs the dialog and, once it is shown, does what act says with it.
template <typename Act>
ReloadAnswer RunDialog(CDlgReloadFile& dialog, Act act) {
  // The timer has to be queued before Ask, which returns only with the answer; its zero delay
  // fires once the event loop runs. With the dialog as context, the call is dropped if the dialog
  // is gone first.
  QTimer::singleShot(0, &dialog, [&dialog, act] { act(dialog); });
  return dialog.Ask();
}

TEST(CDlgReloadFile, NamesThePathAndAnswersWithItsButtons) {
  const struct {
    const char* button; // null: Escape
    ReloadAnswer answer;
  } cases[] = {
      {"1047", ReloadAnswer::Yes},
      {"1044", ReloadAnswer::YesForAll},
      {"1045", ReloadAnswer::No},
      {"1046", ReloadAnswer::NoForAll},
      {nullptr, ReloadAnswer::NoForAll},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button ? c.button : "Escape");
    CDlgReloadFile dialog(CLanguageTexts::BuiltIn(), nullptr);
    // The ampersand must come back from PathText as it is, although in button texts it marks the
    // shortcut letter.
    dialog.SetPath(u"/p/a & b.zop");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Datei(en) aktualisieren"));
    EXPECT_EQ(dialog.PathText(), QStringLiteral("/p/a & b.zop"));
    const ReloadAnswer answer = RunDialog(dialog, [&c](CDlgReloadFile& shown) {
      if (c.button)
        shown.findChild<QPushButton*>(c.button)->click();
      else
        QTest::keyClick(&shown, Qt::Key_Escape);
    });
    EXPECT_EQ(answer, c.answer);
  }
}

TEST(CDlgReloadFile, ButtonTextsComeFromTheTable) {
  CDlgReloadFile dialog(CLanguageTexts::BuiltIn(), nullptr);
  EXPECT_EQ(dialog.findChild<QPushButton*>("1044")->text(), QStringLiteral("Ja für &Alle"));
  EXPECT_EQ(dialog.findChild<QPushButton*>("1046")->text(), QStringLiteral("N&ein für Alle"));
}

class TextDocumentTest : public testing::Test {
protected:
  std::unique_ptr<zopEditDoc> OpenWith(const std::string& bytes) {
    test::WriteBytes(dir / "a.zop", bytes);
    return zopEditDoc::Open(dir.utf16("a.zop"), nullptr);
  }
  test::TempDir dir;
  QObject sender;
};

TEST_F(TextDocumentTest, OpensWithTheFilesStampAndTitle) {
  auto document = OpenWith("line 1\n");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->Title(), u"a.zop");
  EXPECT_EQ(document->Text(), u"line 1\n");
  FILETIMEINFO times;
  ASSERT_TRUE(GetFileTimes(times, dir.utf16("a.zop")));
  EXPECT_EQ(document->FileStamp().time.ticks, times.lastWrite.time.ticks);
  EXPECT_EQ(document->FileStamp().text, times.lastWrite.text);
  EXPECT_EQ(zopEditDoc::Open(dir.utf16("missing.zop"), nullptr), nullptr);
}

TEST_F(TextDocumentTest, ReloadingKeepsTheSelectionAndFailingKeepsTheText) {
  auto document = OpenWith("first line\nsecond line\n");
  QWidget parent;
  auto* view = static_cast<zopEditView*>(document->CreateView(&parent));
  // Selects offsets 2 to 5, the "rst" of "first". The first line written below has the same
  // length, so the kept offsets cover "RST" after the reload.
  QTextCursor cursor = view->textCursor();
  cursor.setPosition(2);
  cursor.setPosition(5, QTextCursor::KeepAnchor);
  view->setTextCursor(cursor);
  test::WriteBytes(dir / "a.zop", "FIRST line\nsecond line\nthird\n");
  ASSERT_TRUE(document->ReloadFromDisk());
  EXPECT_EQ(view->toPlainText(), "FIRST line\nsecond line\nthird\n");
  EXPECT_EQ(view->textCursor().anchor(), 2);
  EXPECT_EQ(view->textCursor().position(), 5);
  EXPECT_FALSE(document->IsModified());

  // With the file gone there is nothing to read: the reload must report false and leave the text
  // of the last good load.
  std::filesystem::remove(dir / "a.zop");
  EXPECT_FALSE(document->ReloadFromDisk());
  EXPECT_EQ(document->Text(), u"FIRST line\nsecond line\nthird\n");
}

TEST_F(TextDocumentTest, UpdateHintsSaveNothingOrZoom) {
  auto document = OpenWith("abc");
  QWidget parent;
  auto* view = static_cast<zopEditView*>(document->CreateView(&parent));
  view->OnUpdate(&sender, 1000);
  EXPECT_EQ(ReadBytes(dir / "a.zop"), "abc") << "not modified: not written";
  view->setPlainText("abcd");
  ASSERT_TRUE(document->IsModified());
  // Hint 1001 leaves the changed document unsaved, while 1000 writes it and clears the modified
  // mark.
  view->OnUpdate(&sender, 1001);
  EXPECT_TRUE(document->IsModified());
  view->OnUpdate(&sender, 1000);
  EXPECT_EQ(ReadBytes(dir / "a.zop"), "abcd");
  EXPECT_FALSE(document->IsModified());
  // Without a sender, as every view gets the hints of UpdateAllEditViews.
  view->setPlainText("abcde");
  view->OnUpdate(nullptr, 1000);
  EXPECT_EQ(ReadBytes(dir / "a.zop"), "abcde");

  const double base = view->ZoomedPointSize();
  // The two numbers act as a ratio: 150 / 100 makes the point size 1.5 times the base.
  const CHintUpdateView zoom{150, 100};
  view->OnUpdate(&sender, 2005, &zoom);
  EXPECT_DOUBLE_EQ(view->ZoomedPointSize(), base * 1.5);
  view->RecolorVisibleText();
  EXPECT_EQ(view->RecolorCount(), 1);
}

TEST(StandInDocuments, FolderGenerationAndDocumentationDocuments) {
  // The name is the state prefix followed by the title, here TYPE; a plain path without the prefix
  // yields no document.
  auto folder = CFolderDoc::Open(std::u16string(FolderDocumentStateName) + u"TYPE");
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(folder->IsFolder());
  EXPECT_FALSE(folder->IsText());
  EXPECT_EQ(folder->Title(), u"TYPE");
  EXPECT_EQ(CFolderDoc::Open(u"/p/TYPE"), nullptr);

  CGenerationDoc generation;
  QWidget parent;
  auto* output = qobject_cast<QPlainTextEdit*>(generation.CreateView(&parent));
  ASSERT_NE(output, nullptr);
  EXPECT_TRUE(output->isReadOnly());
  EXPECT_EQ(output->palette().color(QPalette::Base), QColor(Qt::black));

  test::TempDir dir;
  // The markup has to appear as plain characters, because the view shows the file's text and does
  // not render RTF.
  test::WriteBytes(dir / "d.rtf", "{\\rtf1 x}");
  auto docu = CDocuDoc::Open(dir.utf16("d.rtf"), nullptr);
  ASSERT_NE(docu, nullptr);
  auto* text = qobject_cast<QPlainTextEdit*>(docu->CreateView(&parent));
  EXPECT_EQ(text->toPlainText(), "{\\rtf1 x}");
  EXPECT_EQ(docu->Title(), u"d.rtf");
}

} // namespace
} // namespace zop
