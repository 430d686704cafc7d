// The hand-off zopClip runs with: which tracker a platform and session get, and on a
// platform it cannot follow (these tests run offscreen) the notice at the start and on
// each action, with no key sent and no generator started. The developer dialog too.
#include "clip/DialogUIATree.h"
#include "clip/HandOffTexts.h"
#include "clip/x11/SessionHandOff.h"
#include "tests/clip/HandOffFakes.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/RunProgram.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace zop {
namespace {

// A pair of platform and session is checked without any display, since the choice takes both names
// as arguments.
TEST(SessionHandOffTest, OnlyAnX11SessionOnTheXcbPlatformIsFollowed) {
  struct Case {
    std::u16string platform;
    std::u16string session;
    FocusTracking expected;
  };
  // The platform has to be xcb; after that only a wayland session rules tracking out. An empty or
  // tty session on xcb still gets X11, while offscreen gets None even with an x11 session.
  const Case cases[] = {
      {u"xcb", u"x11", FocusTracking::X11},         {u"xcb", u"", FocusTracking::X11},
      {u"xcb", u"tty", FocusTracking::X11},         {u"xcb", u"wayland", FocusTracking::None},
      {u"wayland", u"wayland", FocusTracking::None}, {u"offscreen", u"x11", FocusTracking::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseFocusTracking(c.platform, c.session), c.expected)
        << std::string(c.platform.begin(), c.platform.end()) << " " << std::string(c.session.begin(), c.session.end());
}

TEST(SessionHandOffTest, AnUnfollowedSessionSaysSoAtTheStartAndOnEachActionAndDoesNothingElse) {
  test::TempDir dir;
  const std::string marker = dir / "started";
  // Running this script creates the marker file, so its absence at the end shows that the
  // generator was never started.
  test::WriteBytes(dir / "zopGen", "#!/bin/sh\n: >" + test::Quote(marker) + "\n");
  ::chmod((dir / "zopGen").c_str(), 0755);
  test::ScopedEnvironment environment;
  environment.Set("ZOP_ZOPGEN_EXE", dir / "zopGen");
  environment.Set("ZOP_INSTALL_DIR", dir.path());
  test::RecordingMessageSink messages;
  test::CountingRestart restart;

  const std::unique_ptr<MacroHandOff> handOff = MakeSessionHandOff(HandOffServices{messages, restart});
  handOff->Start();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].text, handoff_text::kWaylandSession);
  // Done comes back although no macro ran: the notice counts as the answer. Start gives one
  // message and the two calls one each, hence three below.
  EXPECT_EQ(handOff->ApplyMacro(u"Macros/Upper/Upper.zop"), HandOffResult::Done);
  EXPECT_EQ(handOff->ApplyMacro(u"Macros/Upper/Upper.zop"), HandOffResult::Done);
  ASSERT_EQ(messages.messages.size(), 3u);
  EXPECT_EQ(messages.messages[2].text, handoff_text::kWaylandSession);
  handOff->Stop();
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(restart.calls, 0);
}

TEST(SessionHandOffTest, TheDeveloperDialogHasAnEmptyListAndAButtonThatDoesNothing) {
  CDialogUIATree dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dialog"));
  EXPECT_EQ(dialog.SelectWindowButton()->text(), QStringLiteral("Select Application Window"));
  dialog.show();
  dialog.SelectWindowButton()->click();
  EXPECT_EQ(dialog.List()->count(), 0);
  // A new QDialog already has the result Rejected, so the result alone would not reveal a click
  // that rejects. Such a click would hide the dialog, which this line catches.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(SessionHandOffTest, TheDeveloperDialogRunsModallyUntilClosed) {
  bool wasModal = false;
  // Queued before the modal call, which blocks until the dialog closes; the timer fires inside
  // that call's event loop.
  QTimer::singleShot(0, [&] {
    wasModal = qobject_cast<CDialogUIATree*>(QApplication::activeModalWidget()) != nullptr;
    // Searching all top-level widgets closes the dialog even if it is not modal, so that case ends
    // in a failed check on wasModal and not in a hang.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<CDialogUIATree*>(widget))
        dialog->accept();
  });
  RunDeveloperDialogModally();
  EXPECT_TRUE(wasModal);
}

} // namespace
} // namespace zop
