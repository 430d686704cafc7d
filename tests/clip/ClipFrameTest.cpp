// zopClip's frame offscreen: the two modes and the placement timer's rules, the
// placement limits, the menus, and what a palette button hands on.
#include "clip/BuildLine.h"
#include "clip/MainSmall.h"
#include "clip/SingleInstance.h"
#include "clip/ToolsPalette.h"
#include "tests/clip/ClipFixture.h"

#include <QCursor>
#include <QMenu>
#include <QTest>

namespace zop::clip::test {
namespace {

// Runs a real CzopClipApp in a temporary folder, with the hand-off, messages, desktop and restarts
// replaced by ClipFolder's seams. Start brings the app up; the tests then place the cursor and
// call PlacementTick themselves, because the timer is off, or call the click and menu handlers
// directly. Cursor and window moves can take effect late, so the helpers wait for them before the
// next step. Results are read from the frame, the recorded hand-off calls and the saved
// configuration. The folder is declared before the app and so outlives it, which the app's
// callbacks need, as they capture the folder.
class ClipFrame : public testing::Test {
protected:
  void Start() {
    folder.Write("zopClip.txt", kTwoMacros);
    folder.Write("zopClip.cfg", "\"Macros/Upper/Upper.zop\"\n\"\"\n\"Macros/Sort/Sort.zop\"\n");
    app = std::make_unique<CzopClipApp>(folder.Setup());
    ASSERT_TRUE(app->InitInstance());
    frame = app->MainFrame();
    // The fake exists only once the app has called makeHandOff, so it learns of the frame here. It
    // needs the frame to note whether it was visible during an action.
    folder.handOff->frame = frame;
    QCoreApplication::processEvents(); // the hand-off starts once the frame is up
  }

  // Into small mode at place, through palette mode.
  void SmallAt(QPoint place) {
    // The captionless start state already counts as small mode, so one toggle leads to the palette
    // and only the second to the real small window.
    frame->ToggleMode();
    ASSERT_TRUE(frame->InPaletteMode());
    frame->ToggleMode();
    ASSERT_FALSE(frame->InPaletteMode());
    frame->move(place);
    ASSERT_TRUE(ReachesPlace(*frame, place));
  }

  void Hover(QPoint point) {
    QCursor::setPos(point);
    ASSERT_TRUE(WaitFor([&] { return QCursor::pos() == point; }));
  }

  // Read from the small window each time, since its place follows the frame.
  QPoint SmallMiddle() const { return frame->Small()->ScreenRect().center(); }

  ClipFolder folder;
  std::unique_ptr<CzopClipApp> app;
  CMainFrame* frame = nullptr;
};

TEST_F(ClipFrame, StartsCaptionlessWithThePaletteAndHoverOpensIt) {
  Start();
  EXPECT_TRUE(frame->isVisible());
  EXPECT_FALSE(frame->InPaletteMode()); // no caption counts as small mode
  EXPECT_TRUE(frame->Palette()->isVisible());
  EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(frame->windowFlags().testFlag(Qt::Tool));
  EXPECT_EQ(folder.handOff->calls, std::vector<std::string>{"start"});

  // Outside the middle ninth of the small window's place nothing happens.
  Hover(frame->Small()->ScreenRect().topLeft() + QPoint(2, 2));
  // For a place of 64 by 64 the middle third runs from about 21 to 42 both ways, so the point (2,
  // 2) lies outside it and the centre inside.
  frame->PlacementTick();
  EXPECT_FALSE(frame->InPaletteMode());

  Hover(SmallMiddle());
  frame->PlacementTick();
  // A second tick with the cursor unmoved must change nothing; a tick that simply toggled would
  // close the palette again.
  frame->PlacementTick();
  EXPECT_TRUE(frame->InPaletteMode());
  EXPECT_TRUE(frame->Palette()->isVisible());
  EXPECT_FALSE(frame->Small()->isVisible());
  // Four columns and three rows of buttons, 64 pixels each.
  EXPECT_EQ(frame->size(), QSize(256, 192));

  Hover(QPoint(700, 500));
  frame->PlacementTick();
  EXPECT_FALSE(frame->InPaletteMode());
  EXPECT_TRUE(frame->Small()->isVisible());
  EXPECT_FALSE(frame->Palette()->isVisible());
  EXPECT_EQ(frame->size(), QSize(64, 64));
  EXPECT_TRUE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// From x = 700 a palette 256 wide would end at 956 on a desktop of 800, so it has to move left.
// The small window's own place is kept in SavedRect meanwhile, and leaving the palette must bring
// back exactly (700, 100), not the shifted place.
TEST_F(ClipFrame, PaletteBeyondTheRightEdgeMovesLeftAndSmallModeReturns) {
  Start();
  SmallAt(QPoint(700, 100));
  Hover(SmallMiddle());
  frame->PlacementTick();
  ASSERT_TRUE(frame->InPaletteMode());
  // Its right edge on the desktop's, whatever the window's frame adds.
  ASSERT_TRUE(ReachesPlace(*frame, QPoint(800 - frame->frameGeometry().width(), 100)));
  EXPECT_TRUE(frame->SavedRect().has_value());

  Hover(QPoint(10, 590));
  frame->PlacementTick();
  ASSERT_FALSE(frame->InPaletteMode());
  ASSERT_TRUE(ReachesPlace(*frame, QPoint(700, 100)));
}

// Each axis is limited by itself: (-5, 300) changes only x. At the far edges the frame's outer
// size counts; with 64 by 64 the move to (790, 590) ends at (736, 536).
TEST_F(ClipFrame, PlacementNeverLeavesTheDesktop) {
  Start();
  SmallAt(QPoint(100, 100));
  const QSize outer = frame->frameGeometry().size();
  const struct {
    QPoint to, placed;
  } cases[] = {
      {{-50, -50}, {0, 0}},
      {{790, 590}, {800 - outer.width(), 600 - outer.height()}},
      {{-5, 300}, {0, 300}},
  };
  for (const auto& c : cases) {
    frame->move(c.to);
    ASSERT_TRUE(ReachesPlace(*frame, c.placed));
  }
}

TEST_F(ClipFrame, AnOpenMenuKeepsThePaletteAndItsEndToggles) {
  Start();
  Hover(SmallMiddle());
  frame->PlacementTick();
  ASSERT_TRUE(frame->InPaletteMode());
  frame->Palette()->Model().MarkButton(1);
  QMenu* menu = frame->OnMacroMenu();
  ASSERT_NE(menu, nullptr);
  // OnMacroMenu returns before the popup is up, so the open state has to be waited for.
  ASSERT_TRUE(WaitFor([&] { return frame->PopupOpen(); }));
  EXPECT_TRUE(frame->MenuLoop());
  Hover(QPoint(700, 500));
  // The cursor is away from the palette, which would otherwise send this tick back to small mode;
  // the open menu holds it.
  frame->PlacementTick();
  EXPECT_TRUE(frame->InPaletteMode());
  menu->close();
  // No tick is made here: the end of the menu by itself switches the mode.
  ASSERT_TRUE(WaitFor([&] { return !frame->InPaletteMode(); }));
  EXPECT_FALSE(frame->PopupOpen());
}

TEST_F(ClipFrame, BuildLineIsTheFirstEntryAndDoesNothing) {
  EXPECT_EQ(MakeBuildLine(), u"Build: 130 at 2020.05.05 16:33:00");
  Start();
  QMenu* menu = frame->ShowFrameMenu(QPoint(10, 10));
  ASSERT_FALSE(menu->actions().isEmpty());
  QAction* build = menu->actions().first();
  EXPECT_EQ(build->text(), QStringLiteral("Build: 130 at 2020.05.05 16:33:00"));
  // Counted just before the trigger, so that only messages caused by the entry itself would make a
  // difference.
  const std::size_t messages = folder.messages->messages.size();
  build->trigger();
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(folder.messages->messages.size(), messages);
  EXPECT_EQ(folder.handOff->calls, std::vector<std::string>{"start"});
}

// Points are in the palette's coordinates on its grid of 64: x = 32 is button 0 with Upper, 96 is
// button 1, which is free, and 160 is button 2 with Sort. For the Ctrl case the fake is set to
// NotAnswered on purpose: the developer dialog returns no result, so no restart may follow it.
// Without Ctrl the same answer adds a restart after the apply.
TEST_F(ClipFrame, PaletteReleasesHandOnOnlyAMacro) {
  const struct {
    const char* name;
    QPoint point;
    Qt::KeyboardModifiers modifiers;
    HandOffResult result;
    std::vector<std::string> calls; // after "start"
    bool toggled;
  } cases[] = {
      {"outside every button", {300, 300}, Qt::NoModifier, HandOffResult::Done, {}, false},
      {"a free button", {96, 32}, Qt::NoModifier, HandOffResult::Done, {}, false},
      {"a macro", {32, 32}, Qt::NoModifier, HandOffResult::Done, {"apply Macros/Upper/Upper.zop"}, true},
      {"Ctrl on a macro", {160, 32}, Qt::ControlModifier, HandOffResult::NotAnswered, {"developer"}, true},
      {"no answer", {32, 32}, Qt::NoModifier, HandOffResult::NotAnswered,
       {"apply Macros/Upper/Upper.zop", "restart Because of internal problems zopClip becomes restarted!"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own folder and app, so marks, mode and recorded calls start afresh.
    ClipFolder caseFolder;
    caseFolder.Write("zopClip.txt", kTwoMacros);
    caseFolder.Write("zopClip.cfg", "\"Macros/Upper/Upper.zop\"\n\"\"\n\"Macros/Sort/Sort.zop\"\n");
    CzopClipApp caseApp(caseFolder.Setup());
    ASSERT_TRUE(caseApp.InitInstance());
    QCoreApplication::processEvents();
    CMainFrame* shown = caseApp.MainFrame();
    caseFolder.handOff->frame = shown;
    caseFolder.handOff->result = c.result;
    const bool paletteBefore = shown->InPaletteMode();

    shown->Palette()->OnPaletteClick(c.modifiers, c.point);
    std::vector<std::string> expected{"start"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(caseFolder.handOff->calls, expected);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->InPaletteMode() != paletteBefore, c.toggled);
    if (!c.calls.empty()) {
      // The frame is hidden while the macro or the dialog runs and visible again by the time the
      // click handler returns.
      EXPECT_FALSE(caseFolder.handOff->frameShownDuringAction);
    }
    // The mark follows every click, also on a free button; for a point outside the buttons it
    // equals what HitTest gives there.
    EXPECT_EQ(shown->Palette()->Model().MarkedButton(), shown->Palette()->HitTest(c.point));
  }
}

TEST_F(ClipFrame, ResumeFromSuspendRestarts) {
  Start();
  // Called directly, since the setup turns the watching for sleep off. The text differs from that
  // of an unanswered macro by its first word, which tells the two causes apart.
  frame->OnResumeFromSuspend();
  EXPECT_EQ(folder.handOff->calls.back(),
            "restart OnPowerBroadcast Because of internal problems zopClip becomes restarted!");
}

TEST_F(ClipFrame, MacroMenuAssignsToTheMarkedButtonAndClosingSavesIt) {
  Start();
  frame->Palette()->OnPaletteRightClick(QPoint(2 * 64 + 32, 64 + 32)); // the third of the second row
  QMenu* menu = nullptr;
  // The menu appears only after events have been processed, so the search is repeated until it
  // finds one.
  ASSERT_TRUE(WaitFor([&] { return (menu = frame->findChild<QMenu*>()) != nullptr; }));
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Upper case"));
  EXPECT_TRUE(menu->actions()[0]->isChecked()); // on button 1 by zopClip.cfg
  EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Sort lines"));
  EXPECT_TRUE(menu->actions()[1]->isChecked());
  menu->actions()[1]->trigger();
  menu->close();
  // Column 2 of row 1 is index 1 * 4 + 2 = 6.
  EXPECT_EQ(frame->Palette()->Model().Buttons()[6].macroPath, u"Macros/Sort/Sort.zop");

  // Closing the frame writes the entries and then, as its last call, stops the hand-off. The three
  // lines of the file have grown to twelve, and Sort now stands in both 2 and 6, since an
  // assignment does not clear the macro's earlier button.
  frame->close();
  std::string expected = "\"Macros/Upper/Upper.zop\"\n\"\"\n\"Macros/Sort/Sort.zop\"\n";
  for (int i = 3; i < 12; ++i)
    expected += i == 6 ? "\"Macros/Sort/Sort.zop\"\n" : "\"\"\n";
  EXPECT_EQ(folder.Read("zopClip.cfg"), expected);
  EXPECT_EQ(folder.handOff->calls.back(), "stop");
}

TEST_F(ClipFrame, RestartSavesFirstThenGivesUpTheLockAndStartsOnce) {
  folder.Write("zopClip.txt", kTwoMacros);
  bool lockFreeAtStart = false;
  std::string configAtStart;
  ClipAppSetup setup = folder.Setup();
  // Replaces the folder's own callback to look at the world at the very moment of the start: a
  // second CSingleInstance on the same folder gets the lock only if the app has let go of it, and
  // the configuration must already be on disk for the new program to read.
  setup.startProgram = [&](const std::u16string& program, const std::vector<std::u16string>& arguments) {
    CSingleInstance other(folder.Path());
    lockFreeAtStart = other.Acquire(0);
    configAtStart = folder.Read("zopClip.cfg");
    folder.started.push_back({program, arguments});
    return true;
  };
  app = std::make_unique<CzopClipApp>(std::move(setup));
  ASSERT_TRUE(app->InitInstance());
  frame = app->MainFrame();
  frame->Palette()->Model().MarkButton(11);
  // The first macro of the list goes to the marked last button. No configuration file was written,
  // so the other eleven entries are empty.
  frame->OnMacroCommand(33801);

  app->RestartProgram();
  // A repeated request must do nothing more: there is one start and one quit with code -1.
  app->RestartProgram();
  ASSERT_EQ(folder.started.size(), 1u);
  EXPECT_EQ(folder.quits, std::vector<int>{-1});
  EXPECT_EQ(folder.started[0].program, folder.Path("zopClip"));
  EXPECT_EQ(folder.started[0].arguments, std::vector<std::u16string>{u"--restarted"});
  EXPECT_TRUE(lockFreeAtStart);
  std::string expected;
  for (int i = 0; i < 12; ++i)
    expected += i == 11 ? "\"Macros/Upper/Upper.zop\"\n" : "\"\"\n";
  EXPECT_EQ(configAtStart, expected);
  EXPECT_FALSE(app->Instance().IsHeld());
}

TEST_F(ClipFrame, SecondInstanceEndsSilentlyAndLeavesTheFirst) {
  Start();
  const QPoint place = frame->pos();
  // The same folder means the same lock, which the first app holds. Setup also points
  // folder.messages at the new sink, so secondMessages has to be taken after this call to see what
  // the second app reports.
  ClipAppSetup second = folder.Setup();
  RecordingMessageSink* secondMessages = folder.messages;
  CzopClipApp other(std::move(second));
  EXPECT_FALSE(other.InitInstance());
  // InitInstance returns false here, yet the exit code is 0: finding another instance is no error.
  EXPECT_EQ(other.ExitCode(), 0);
  EXPECT_EQ(other.MainFrame(), nullptr);
  EXPECT_TRUE(secondMessages->messages.empty());
  EXPECT_TRUE(app->Instance().IsHeld());
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->pos(), place);
}

} // namespace
} // namespace zop::clip::test
