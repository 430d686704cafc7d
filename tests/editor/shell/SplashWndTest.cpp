#include "editor/shell/SplashWnd.h"
#include "tests/editor/shell/FixedScreenInfo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QTest>

namespace zop {
namespace {

// Deletes a splash the test left standing.
struct SplashHolder {
  QPointer<CSplashWnd> splash;
  ~SplashHolder() { delete splash.data(); }
};

bool IsWhite(QRgb pixel) { return qRed(pixel) >= 0xF0 && qGreen(pixel) >= 0xF0 && qBlue(pixel) >= 0xF0; }

TEST(ShowSplashWindow, PlacesItsPictureAtTheUpperThirdOnTopWithoutATaskbarEntry) {
  const QtScreenInfo offscreen; // 800 x 800
  const test::FixedScreenInfo fullHd({0, 0, 1920, 1080});
  struct Case {
    const char* name;
    const ScreenInfo& desktop;
    QPoint expected;
  } cases[] = {
      {"offscreen screen", offscreen, {400 - 300, 266 - 200}},
      {"1920 x 1080", fullHd, {660, 160}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SplashHolder holder{ShowSplashWindow(c.desktop)};
    ASSERT_TRUE(holder.splash);
    EXPECT_EQ(holder.splash->Bitmap().size(), QSize(600, 400));
    EXPECT_EQ(holder.splash->frameGeometry(), QRect(c.expected, QSize(600, 400)));
    EXPECT_TRUE(holder.splash->isVisible());
    const Qt::WindowFlags flags = holder.splash->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(holder.splash->windowType(), Qt::Tool);
  }
}

TEST(CSplashWnd, DrawsTheVersionInWhiteInsideTheTextBandOnly) {
  SplashHolder holder{ShowSplashWindow(QtScreenInfo())};
  ASSERT_TRUE(holder.splash);
  const QImage image = holder.splash->grab().toImage();
  const QRect band = CSplashWnd::TextBand(image.rect());
  EXPECT_EQ(band, QRect(23, 400 - 38, 600 - 46, 17));
  EXPECT_EQ(CSplashWnd::VersionText(), QStringLiteral("Version 1.19.0"));

  int whiteInBand = 0;
  int whiteOutside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (IsWhite(image.pixel(x, y)))
        ++(band.contains(x, y) ? whiteInBand : whiteOutside);
  EXPECT_GT(whiteInBand, 20);
  EXPECT_EQ(whiteOutside, 0);
  // Left-aligned: the text begins near the band's left edge.
  int firstWhiteColumn = image.width();
  for (int y = band.top(); y <= band.bottom(); ++y)
    for (int x = band.left(); x <= band.right(); ++x)
      if (IsWhite(image.pixel(x, y)))
        firstWhiteColumn = std::min(firstWhiteColumn, x);
  EXPECT_LT(firstWhiteColumn, band.left() + 8);
}

TEST(CSplashWnd, EatsKeysBeforeAnyShortcutSeesThem) {
  QWidget mainWindow;
  mainWindow.show();
  mainWindow.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
  QShortcut shortcut(QKeySequence(Qt::Key_A), &mainWindow);
  shortcut.setContext(Qt::ApplicationShortcut);
  int activated = 0;
  QObject::connect(&shortcut, &QShortcut::activated, [&activated] { ++activated; });
  QTest::keyClick(&mainWindow, Qt::Key_A);
  ASSERT_EQ(activated, 1); // the shortcut works elsewhere

  SplashHolder holder{ShowSplashWindow(QtScreenInfo())};
  ASSERT_TRUE(holder.splash);
  QTest::keyClick(holder.splash.data(), Qt::Key_A);
  QTest::keyClick(holder.splash.data(), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(activated, 1);
  ASSERT_TRUE(holder.splash);
  EXPECT_TRUE(holder.splash->isVisible());
}

TEST(CSplashWnd, APressOfTheLeftRightOrMiddleButtonRemovesIt) {
  const Qt::MouseButton removing[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
  for (Qt::MouseButton button : removing) {
    SCOPED_TRACE(static_cast<int>(button));
    SplashHolder holder{ShowSplashWindow(QtScreenInfo())};
    ASSERT_TRUE(holder.splash);
    QTest::mousePress(holder.splash.data(), button, {}, QPoint(300, 200));
    EXPECT_FALSE(holder.splash && holder.splash->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return holder.splash.isNull(); }, 10000));
  }

  SplashHolder holder{ShowSplashWindow(QtScreenInfo())};
  QTest::mousePress(holder.splash.data(), Qt::BackButton, {}, QPoint(300, 200));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(holder.splash && holder.splash->isVisible());
}

TEST(IsSplashRemovingPress, TakesButtonDownsInAndAroundAWindow) {
  const QPointF at(5, 5);
  struct Case {
    QEvent::Type type;
    Qt::MouseButton button;
    bool removes;
  } cases[] = {
      {QEvent::MouseButtonPress, Qt::LeftButton, true},
      {QEvent::MouseButtonPress, Qt::RightButton, true},
      {QEvent::MouseButtonPress, Qt::MiddleButton, true},
      {QEvent::NonClientAreaMouseButtonPress, Qt::LeftButton, true},
      {QEvent::NonClientAreaMouseButtonPress, Qt::MiddleButton, true},
      {QEvent::MouseButtonPress, Qt::BackButton, false},
      {QEvent::MouseButtonRelease, Qt::LeftButton, false},
      {QEvent::MouseButtonDblClick, Qt::LeftButton, false},
      {QEvent::MouseMove, Qt::NoButton, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    SCOPED_TRACE(static_cast<int>(c.button));
    const QMouseEvent event(c.type, at, at, c.button, c.button, Qt::NoModifier);
    EXPECT_EQ(IsSplashRemovingPress(event), c.removes);
  }
  EXPECT_FALSE(IsSplashRemovingPress(QEvent(QEvent::KeyPress)));
}

} // namespace
} // namespace zop
