#include "editor/shell/CenteredMessageBox.h"
#include "editor/shell/LanguageTexts.h"
#include "editor/shell/MessageBoxFromStringId.h"
#include "tests/editor/shell/FixedScreenInfo.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace zop {
namespace {

// What the test saw of the modal box it closed.
struct SeenBox {
  bool shown = false;
  bool centred = false;
  QString title;
  QString text;
  QRect frame;
  bool splashVisible = false;
};

// Clicks button on the next modal message box once it is shown, noting what it saw first.
class BoxCloser {
public:
  BoxCloser(QMessageBox::StandardButton button, QWidget* splash = nullptr) : splash_(splash) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this, button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) {
        if (deadline_.hasExpired()) {
          timer_.stop();
          ADD_FAILURE() << "no modal message box appeared";
        }
        return;
      }
      timer_.stop();
      seen.shown = true;
      seen.centred = qobject_cast<CCenteredMessageBox*>(box) != nullptr;
      seen.title = box->windowTitle();
      seen.text = box->text();
      seen.frame = box->frameGeometry();
      seen.splashVisible = splash_ && splash_->isVisible();
      ASSERT_NE(box->button(button), nullptr);
      box->button(button)->click();
    });
    timer_.start();
  }

  SeenBox seen;

private:
  QTimer timer_;
  QDeadlineTimer deadline_{10000};
  QPointer<QWidget> splash_;
};

TEST(CCenteredMessageBox, SitsCentredAcrossAtAThirdOfTheDesktopAndOnTop) {
  const QtScreenInfo offscreen; // 800 x 800
  const test::FixedScreenInfo shifted({60, 40, 700, 600});
  struct Case {
    const char* name;
    const ScreenInfo& desktop;
    int centreX;
    int centreY;
  } cases[] = {
      {"offscreen screen", offscreen, 400, 266},
      {"shifted desktop", shifted, 60 + 350, 40 + 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCenteredMessageBox box(u"Die Datei ist schreibgesch\u00fctzt.", MessageBoxType::OkCancel, c.desktop);
    box.show();
    const QRect frame = box.frameGeometry();
    EXPECT_EQ(frame.topLeft(), QPoint(c.centreX - frame.width() / 2, c.centreY - frame.height() / 2));
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("zopEdit"));
    box.hide();
  }
}

TEST(PlaceAtUpperThird, DividesAsIntegers) {
  const WindowPlace place = PlaceAtUpperThird({0, 0, 1920, 1080}, 400, 150);
  EXPECT_EQ(place.x, 760);
  EXPECT_EQ(place.y, 285);
  const WindowPlace odd = PlaceAtUpperThird({-10, 5, 801, 100}, 201, 51);
  EXPECT_EQ(odd.x, -10 + 400 - 100);
  EXPECT_EQ(odd.y, 5 + 33 - 25);
}

TEST(CQtMessageSink, AnswersWithTheButtonClickedByItsWindowsNumber) {
  struct Case {
    MessageBoxType type;
    QMessageBox::StandardButton button;
    MessageBoxResult expected;
  } cases[] = {
      {MessageBoxType::Ok, QMessageBox::Ok, MessageBoxResult::Ok},
      {MessageBoxType::OkCancel, QMessageBox::Ok, MessageBoxResult::Ok},
      {MessageBoxType::OkCancel, QMessageBox::Cancel, MessageBoxResult::Cancel},
      {MessageBoxType::YesNo, QMessageBox::Yes, MessageBoxResult::Yes},
      {MessageBoxType::YesNo, QMessageBox::No, MessageBoxResult::No},
      {MessageBoxType::YesNoCancel, QMessageBox::Yes, MessageBoxResult::Yes},
      {MessageBoxType::YesNoCancel, QMessageBox::No, MessageBoxResult::No},
      {MessageBoxType::YesNoCancel, QMessageBox::Cancel, MessageBoxResult::Cancel},
  };
  const QtScreenInfo screen;
  CQtMessageSink sink(screen);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    SCOPED_TRACE(static_cast<int>(c.button));
    BoxCloser closer(c.button);
    const MessageBoxResult result = sink.ShowMessage(u"Speichern?", c.type);
    EXPECT_EQ(static_cast<int>(result), static_cast<int>(c.expected));
    ASSERT_TRUE(closer.seen.shown);
    EXPECT_TRUE(closer.seen.centred);
    EXPECT_EQ(closer.seen.title, QStringLiteral("zopEdit"));
    EXPECT_EQ(closer.seen.text, QStringLiteral("Speichern?"));
    EXPECT_EQ(closer.seen.frame.top(), 266 - closer.seen.frame.height() / 2);
  }
}

TEST(MessageBoxResultFor, AClosedBoxCountsAsItsCancelOrNo) {
  EXPECT_EQ(MessageBoxResultFor(-1, MessageBoxType::Ok), MessageBoxResult::Ok);
  EXPECT_EQ(MessageBoxResultFor(-1, MessageBoxType::OkCancel), MessageBoxResult::Cancel);
  EXPECT_EQ(MessageBoxResultFor(-1, MessageBoxType::YesNo), MessageBoxResult::No);
  EXPECT_EQ(MessageBoxResultFor(-1, MessageBoxType::YesNoCancel), MessageBoxResult::Cancel);
}

TEST(CQtMessageSink, HidesAShowingSplashBeforeTheBoxShows) {
  const QtScreenInfo screen;
  CQtMessageSink sink(screen);
  QWidget splash(nullptr, Qt::Tool | Qt::FramelessWindowHint);
  splash.resize(60, 40);
  splash.show();
  sink.SetSplash(&splash);

  BoxCloser closer(QMessageBox::Ok, &splash);
  sink.ShowMessage(u"Hinweis", MessageBoxType::Ok);
  ASSERT_TRUE(closer.seen.shown);
  EXPECT_FALSE(closer.seen.splashVisible);
  EXPECT_FALSE(splash.isVisible());
}

TEST(CQtMessageSink, ShowsBoxesAfterTheSplashIsGone) {
  const QtScreenInfo screen;
  CQtMessageSink sink(screen);
  auto splash = std::make_unique<QWidget>();
  splash->show();
  sink.SetSplash(splash.get());
  splash.reset();

  BoxCloser closer(QMessageBox::Yes);
  EXPECT_EQ(sink.ShowMessage(u"Weiter?", MessageBoxType::YesNo), MessageBoxResult::Yes);
  EXPECT_TRUE(closer.seen.shown);
}

TEST(CQtMessageSink, APlainBoxIsNotPlaced) {
  const QtScreenInfo screen;
  CQtMessageSink sink(screen);
  BoxCloser closer(QMessageBox::Cancel);
  EXPECT_EQ(sink.ShowPlainMessage(u"Abbrechen?", MessageBoxType::OkCancel), MessageBoxResult::Cancel);
  ASSERT_TRUE(closer.seen.shown);
  EXPECT_FALSE(closer.seen.centred);
  EXPECT_EQ(closer.seen.title, QStringLiteral("zopEdit"));
  EXPECT_NE(closer.seen.frame.top(), 266 - closer.seen.frame.height() / 2);
}

TEST(MessageBoxFromStringId, ShowsTheTableTextAsAPlainOkBox) {
  test::RecordingMessageSink sink;
  EXPECT_EQ(MessageBoxFromStringId(sink, CLanguageTexts::BuiltIn(), 33076), MessageBoxResult::Ok);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0].text, u"Fenster CFrameWnd kann nicht erstellt werden.");
  EXPECT_EQ(sink.messages[0].type, MessageBoxType::Ok);
  EXPECT_EQ(sink.messages[0].placement, MessagePlacement::Plain);
}

} // namespace
} // namespace zop
