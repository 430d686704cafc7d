#include "editor/shell/FloatingRect.h"
#include "editor/shell/MainFrame.h"
#include "editor/shell/MyPane.h"
#include "editor/shell/PaneGeneration.h"
#include "editor/shell/SplashWnd.h"
#include "editor/shell/ZopEditApp.h"
#include "tests/editor/shell/FixedScreenInfo.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace zop {
namespace {

TEST(CMyPane, ShowsTheFileNameBehindTheCaptionOnlyWhenThereIsOne) {
  CMyPane pane(32408, u"DOCU");
  EXPECT_EQ(pane.objectName(), QStringLiteral("32408"));
  EXPECT_EQ(pane.PaneId(), 32408);
  struct Case {
    std::u16string text;
    std::u16string file;
    std::u16string line;
  } cases[] = {
      {u"DOCU", u"", u"DOCU"},
      {u"DOCU", u"manual.rtf", u"DOCU - manual.rtf"},
      {u"Generation", u"gen.zop", u"Generation - gen.zop"},
  };
  for (const Case& c : cases) {
    pane.SetCaptionText(c.text);
    pane.SetCaptionFileName(c.file);
    EXPECT_EQ(pane.GetCaptionText(), c.text);
    EXPECT_EQ(pane.GetCaptionFileName(), c.file);
    EXPECT_EQ(pane.CaptionLine(), c.line);
  }
}

TEST(CMyPane, DrawsItsCaptionBlackOnWhiteAndItsCloseButtonHidesIt) {
  QMainWindow main;
  main.resize(600, 400);
  CMyPane pane(32411, u"Help");
  main.addDockWidget(Qt::BottomDockWidgetArea, &pane);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  QWidget* bar = pane.titleBarWidget();
  ASSERT_NE(bar, nullptr);
  const QImage image = bar->grab().toImage();
  EXPECT_EQ(image.pixelColor(1, 1), QColor(255, 255, 255));
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < 60; ++x)
      if (image.pixelColor(x, y).lightness() < 60)
        ++dark;
  EXPECT_GT(dark, 10);
  const QImage client = pane.grab().toImage();
  EXPECT_EQ(client.pixelColor(client.width() / 2, client.height() - 3), QColor(255, 255, 255));

  auto* close = bar->findChild<QToolButton*>(QStringLiteral("close"));
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_TRUE(pane.isHidden());
  main.removeDockWidget(&pane);
}

// A main window whose editor groups both show a document.
class GroupsWindow final : public QMainWindow, public EditorGroupRects {
public:
  bool HasActiveDocument() const override { return true; }
  std::optional<WindowRect> ActiveTabRect(int group) const override {
    return group == 0 ? WindowRect{0, 100, 400, 600} : WindowRect{400, 100, 800, 600};
  }
};

// A main window with a toolbar and a status bar, the pane docked at its bottom.
template <class Window>
class Floating : public testing::Test {
protected:
  void SetUp() override {
    toolbar = main.addToolBar(QStringLiteral("Standard"));
    toolbar->addAction(QStringLiteral("x"));
    main.statusBar()->showMessage(QStringLiteral("Bereit"));
    main.setCentralWidget(new QWidget);
    main.setGeometry(0, 0, 800, 700);
    main.addDockWidget(Qt::BottomDockWidgetArea, &pane);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  }

  // The right half of the 800 wide desktop between the toolbar and 3/4 of the status bar
  // above the bar.
  QRect RightHalf() const {
    const int top = toolbar->mapToGlobal(QPoint(0, toolbar->height())).y();
    const QStatusBar* status = main.statusBar();
    const int bottom = status->mapToGlobal(QPoint(0, 0)).y() - 3 * status->height() / 4;
    return {QPoint(400, top), QSize(400, bottom - top)};
  }
  static QRect Available(const QWidget& widget) { return widget.screen()->availableGeometry(); }

  Window main; // goes after the panes
  QToolBar* toolbar = nullptr;
  CMyPane pane{32405, u"Configuration"};
};

using FloatingWithoutGroups = Floating<QMainWindow>;
using FloatingOverGroups = Floating<GroupsWindow>;

TEST_F(FloatingWithoutGroups, TheFirstFloatIsMaximisedAFloatAfterDockingTakesTheRightHalf) {
  pane.setFloating(true);
  EXPECT_EQ(pane.geometry(), Available(pane));
  EXPECT_EQ(pane.MaximizeState().State(), 0);
  pane.setFloating(false);
  EXPECT_EQ(pane.MaximizeState().State(), 2);
  pane.setFloating(true);
  EXPECT_EQ(pane.geometry(), RightHalf());
  EXPECT_EQ(pane.CalcFloatingRect(QRect()), RightHalf());
  EXPECT_EQ(pane.MaximizeState().State(), 0);

  // A double-click on the floating caption maximises, the next one docks.
  QTest::mouseDClick(pane.titleBarWidget(), Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_TRUE(pane.isFloating());
  EXPECT_EQ(pane.geometry(), Available(pane));
  EXPECT_EQ(pane.MaximizeState().State(), 1);
  QTest::mouseDClick(pane.titleBarWidget(), Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_FALSE(pane.isFloating());
  EXPECT_EQ(pane.MaximizeState().State(), 2);
}

TEST_F(FloatingOverGroups, APaneGoesOverGroupOneTheGenerationPaneOverGroupZero) {
  const int c = main.style()->pixelMetric(QStyle::PM_TitleBarHeight);
  const int bottom = RightHalf().bottom() + 1 - c;
  EXPECT_EQ(pane.CalcFloatingRect(QRect()), QRect(QPoint(400 - c, 100 + c), QPoint(800 - c, bottom) - QPoint(1, 1)));
  CPaneGeneration generation;
  main.addDockWidget(Qt::BottomDockWidgetArea, &generation);
  EXPECT_EQ(generation.CalcFloatingRect(QRect()), QRect(QPoint(-c, 100 + c), QPoint(400 - c, bottom) - QPoint(1, 1)));
  main.removeDockWidget(&generation);
  generation.setParent(nullptr);
}

TEST(CMyPane, WithoutAMainWindowTheFloatingRectStays) {
  CMyPane pane(32403, u"Solution");
  EXPECT_EQ(pane.CalcFloatingRect(QRect(1, 2, 3, 4)), QRect(1, 2, 3, 4));
}

TEST(CMyPane, TheFirstKeyInAPaneOnlyEndsTheSplash) {
  test::TempDir temp;
  AppSetup setup;
  setup.programFile = u"" PROGRAM_FOLDER "zopEdit";
  setup.profilePath = temp.utf16("zopEdit.conf");
  setup.documentsFolder = temp.utf16("Documents/ZOP");
  setup.uiLanguages = {u"de_DE"};
  setup.sink = std::make_unique<test::RecordingMessageSink>();
  setup.screen = std::make_unique<test::FixedScreenInfo>(ScreenRect{0, 0, 800, 800});
  setup.installCrashHandler = false;
  CzopEditApp app(std::move(setup));
  ASSERT_TRUE(app.InitInstance());
  QSignalSpy idle(&app, &CzopEditApp::firstIdleDone);
  ASSERT_TRUE(idle.wait(10000));
  ASSERT_NE(app.SplashWindow(), nullptr);

  // The pane finds the application through the main frame that holds it.
  QMainWindow& main = *app.MainFrame();
  CMyPane pane(32402, u"Workspace");
  auto* edit = new QLineEdit;
  pane.setWidget(edit);
  main.addDockWidget(Qt::LeftDockWidgetArea, &pane);
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A);
  EXPECT_EQ(app.SplashWindow(), nullptr);
  EXPECT_EQ(edit->text(), QString());
  QTest::keyClick(edit, Qt::Key_B);
  EXPECT_EQ(edit->text(), QStringLiteral("b"));
  main.removeDockWidget(&pane);
}

} // namespace
} // namespace zop
