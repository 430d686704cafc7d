#include "editor/shell/PaneHelp.h"
#include "editor/shell/PaneStartPage.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QWheelEvent>

#include <filesystem>
#include <string>
#include <vector>

namespace zop {
namespace {

constexpr char kErrorPage[] = "ZOP_Help_Fehlermeldung_ERR_EXEC_COMMAND_ARG_11.htm";

std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

// Help and start-page folders beside a program, each with pages of its own.
class HelpFolders {
public:
  HelpFolders() {
    std::string longBody;
    for (int line = 0; line < 400; ++line)
      longBody += "<p>line " + std::to_string(line) + "</p>";
    Write("ZOP_Help_2019_ZOP_ENU/index.htm", Page("<p>ENU index</p>"));
    Write("ZOP_Help_2019_ZOP_ENU/html/errors/e100.htm", Page("<p>e100 page</p>"));
    Write("ZOP_Help_2019_ZOP_ENU/long.htm", Page(longBody));
    Write(std::string("ZOP_Help_2019_ZOP_ENU/") + kErrorPage, Page("<p>ERR_EXEC_COMMAND_ARG_11: wrong argument</p>"));
    Write("ZOP_Help_2019_ZOP_DEU/index.htm", Page("<p>DEU index</p>"));
    Write("ZOP_Help_2019_StartpageENU/index.htm", Page("<p>ENU start</p>"));
    Write("ZOP_Help_2019_StartpageDEU/index.htm", Page("<p>DEU start</p>"));
    Write("ZOP_Help_2019_StartpageDEU/other.htm", Page("<p>other</p>"));
  }
  std::u16string Program() const { return temp.utf16() + u"/"; }
  QString File(const std::string& name) const { return QString::fromStdString(temp / name); }

private:
  void Write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(temp / name).parent_path());
    test::WriteBytes(temp / name, bytes);
  }
  test::TempDir temp;
};

QString Shown(const CMyPane& pane) { return pane.HelpWindow() ? pane.HelpWindow()->source().toLocalFile() : QString(); }

class HelpPane : public testing::Test {
protected:
  void SetUp() override {
    main.resize(800, 800);
    main.setCentralWidget(new QWidget);
    main.addDockWidget(Qt::BottomDockWidgetArea, &pane);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  }
  HelpFolders folders;
  QMainWindow main; // goes after the pane
  CPaneHelp pane{folders.Program()};
};

TEST_F(HelpPane, AnErrorRecordShowsItsPageThenPassesTheRecordOnAndShowsThePane) {
  std::vector<ErrorRecordView> passedOn;
  QObject::connect(&pane, &CPaneHelp::generationErrorShown, &pane,
                   [&](const ErrorRecordView& record) { passedOn.push_back(record); });
  struct Case {
    std::string page;
    std::string shown;
    const char* text;
  } cases[] = {
      {kErrorPage, std::string("ZOP_Help_2019_ZOP_ENU/") + kErrorPage, "ERR_EXEC_COMMAND_ARG_11"},
      {"", "ZOP_Help_2019_ZOP_ENU/index.htm", "ENU index"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    pane.hide();
    passedOn.clear();
    const ErrorRecordView record{std::u16string(c.page.begin(), c.page.end()), u"/p/a.zop", 12, u"/p/b.zop", 34};
    pane.OnGenerationError(record);
    EXPECT_EQ(Shown(pane), folders.File(c.shown));
    ASSERT_NE(pane.HelpWindow(), nullptr);
    EXPECT_TRUE(pane.HelpWindow()->toPlainText().contains(QLatin1String(c.text)));
    ASSERT_EQ(passedOn.size(), 1u);
    EXPECT_EQ(passedOn[0].helpPage, record.helpPage);
    EXPECT_EQ(passedOn[0].sourceFile1, u"/p/a.zop");
    EXPECT_EQ(passedOn[0].line1, 12);
    EXPECT_EQ(passedOn[0].sourceFile2, u"/p/b.zop");
    EXPECT_EQ(passedOn[0].line2, 34);
    EXPECT_FALSE(pane.isHidden());
  }
}

TEST_F(HelpPane, APageOfASubFolderOpensAgainAfterFloatingAndDocking) {
  pane.ShowHelp(1033);
  EXPECT_EQ(Shown(pane), folders.File("ZOP_Help_2019_ZOP_ENU/index.htm"));
  QPointer<QTextBrowser> first = pane.HelpWindow();
  // As a link in the pages does.
  first->setSource(QUrl::fromLocalFile(folders.File("ZOP_Help_2019_ZOP_ENU/html/errors/e100.htm")));
  EXPECT_EQ(pane.HelpUrl(), u"html/errors/e100.htm");

  pane.setFloating(true);
  EXPECT_TRUE(first.isNull()); // embedded anew
  EXPECT_EQ(Shown(pane), folders.File("ZOP_Help_2019_ZOP_ENU/html/errors/e100.htm"));
  pane.setFloating(false);
  EXPECT_EQ(Shown(pane), folders.File("ZOP_Help_2019_ZOP_ENU/html/errors/e100.htm"));
  EXPECT_TRUE(pane.HelpWindow()->toPlainText().contains(QStringLiteral("e100 page")));
  EXPECT_EQ(pane.HelpFolder(), folders.Program() + u"ZOP_Help_2019_ZOP_ENU/");
}

TEST_F(HelpPane, TheLanguageChoosesTheHelpFolderAndWithoutOneThereIsNoHelpWindow) {
  pane.ShowHelp(1031);
  EXPECT_EQ(Shown(pane), folders.File("ZOP_Help_2019_ZOP_DEU/index.htm"));
  pane.ShowHelp(1033);
  EXPECT_EQ(Shown(pane), folders.File("ZOP_Help_2019_ZOP_ENU/index.htm"));

  test::TempDir empty;
  CPaneHelp without(empty.utf16() + u"/");
  without.ShowHelp(1033);
  EXPECT_EQ(without.HelpWindow(), nullptr);
}

void Wheel(QWidget* viewport) {
  const QPointF at(20, 20);
  QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
}

TEST_F(HelpPane, AWheelTurnLeavesTheScrollPosition) {
  pane.SetHelpUrl(u"long.htm");
  pane.ShowHelp(1033);
  QTextBrowser* help = pane.HelpWindow();
  ASSERT_NE(help, nullptr);
  QScrollBar* bar = help->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 100);
  bar->setValue(50);
  Wheel(help->viewport());
  Wheel(bar);
  EXPECT_EQ(bar->value(), 50);

  // The same turn scrolls a browser outside the pane.
  QTextBrowser plain;
  plain.resize(help->size());
  plain.setSource(help->source());
  plain.show();
  plain.verticalScrollBar()->setValue(50);
  Wheel(plain.viewport());
  EXPECT_NE(plain.verticalScrollBar()->value(), 50);
}

// Counts the middle-button releases that reach a widget.
struct ReleaseCounter : QObject {
  int releases = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
      ++releases;
    return false;
  }
};

TEST_F(HelpPane, EachEmbeddingEatsTheFirstMiddleButtonRelease) {
  for (int embedding = 0; embedding < 2; ++embedding) {
    SCOPED_TRACE(embedding);
    pane.ShowHelp(1033);
    EXPECT_TRUE(pane.MiddleReleaseHookInstalled());
    QWidget* viewport = pane.HelpWindow()->viewport();
    ReleaseCounter counter;
    viewport->installEventFilter(&counter);
    QTest::mouseRelease(viewport, Qt::MiddleButton, {}, QPoint(10, 10));
    EXPECT_EQ(counter.releases, 0);
    EXPECT_FALSE(pane.MiddleReleaseHookInstalled());
    QTest::mouseRelease(viewport, Qt::MiddleButton, {}, QPoint(10, 10));
    QTest::mouseRelease(viewport, Qt::MiddleButton, {}, QPoint(10, 10));
    EXPECT_EQ(counter.releases, 2);
    viewport->removeEventFilter(&counter);
  }
}

TEST(CPaneStartPage, OpensTheStartPageOfTheLanguageAlwaysAtItsDefaultPage) {
  HelpFolders folders;
  CPaneStartPage pane(folders.Program());
  EXPECT_EQ(pane.GetCaptionText(), u"Startseite");
  EXPECT_EQ(pane.PaneId(), 32407);
  EXPECT_EQ(Shown(pane), folders.File("ZOP_Help_2019_StartpageENU/index.htm")); // 1033 without an application
  pane.SetHelpUrl(u"other.htm");
  pane.ShowStartPage(1031);
  EXPECT_EQ(Shown(pane), folders.File("ZOP_Help_2019_StartpageDEU/index.htm"));
  EXPECT_TRUE(pane.HelpWindow()->toPlainText().contains(QStringLiteral("DEU start")));
  EXPECT_TRUE(pane.HelpFolder().empty()); // a start page is no help folder
}

} // namespace
} // namespace zop
