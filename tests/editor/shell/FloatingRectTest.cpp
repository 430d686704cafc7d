#include "editor/shell/FloatingRect.h"
#include "editor/shell/PaneMaximizeState.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zop {

std::ostream& operator<<(std::ostream& out, const WindowRect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// A 1920 wide desktop: toolbar down to 60, a 24 high status bar at 1000, captions of 20,
// group 0's active tab at the left, group 1's at the right.
FloatingRectFacts Desktop(bool document, bool tab0, bool tab1) {
  FloatingRectFacts facts;
  facts.desktopWidth = 1920;
  facts.toolbarBottom = 60;
  facts.statusBar = {0, 1000, 1920, 1024};
  facts.captionHeight = 20;
  facts.activeDocument = document;
  if (tab0)
    facts.activeTab[0] = WindowRect{0, 100, 900, 950};
  if (tab1)
    facts.activeTab[1] = WindowRect{900, 100, 1900, 950};
  return facts;
}

TEST(CalcFloatingRect, TakesTheRightHalfOrTheActiveTabOfAGroup) {
  // The right half ends 3/4 of the status bar's height above it: 1000 - 18.
  const WindowRect rightHalf{960, 60, 1920, 982};
  struct Case {
    const char* name;
    FloatingRectFacts facts;
    bool generation;
    WindowRect expected;
  } cases[] = {
      {"no document", Desktop(false, false, false), false, rightHalf},
      {"no active document, tabs in both groups", Desktop(false, true, true), false, rightHalf},
      {"document, group 1 without a tab", Desktop(true, true, false), false, rightHalf},
      {"document, group 0 without a tab, generation", Desktop(true, false, true), true, rightHalf},
      // Bottom at the right half's, then one caption height off the top, the bottom and
      // to the left.
      {"documents in both groups", Desktop(true, true, true), false, {880, 120, 1880, 962}},
      {"documents in both groups, generation", Desktop(true, true, true), true, {-20, 120, 880, 962}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CalcFloatingRect(c.facts, c.generation), c.expected);
  }
}

TEST(CalcFloatingRect, DividesAsIntegersTowardZero) {
  FloatingRectFacts facts;
  facts.desktopWidth = 801;
  facts.toolbarBottom = 30;
  facts.statusBar = {0, 775, 801, 800}; // 25 high: 75 / 4 = 18
  EXPECT_EQ(CalcFloatingRect(facts, false), (WindowRect{400, 30, 800, 757}));
}

TEST(CPaneMaximizeState, MaximisesTheFirstFloatAndTheFirstDoubleClickThenDocks) {
  enum class Event { Float, Dock, DoubleClickFloating, DoubleClickDocked };
  struct Step {
    Event event;
    PaneFrameAction action;
    int state;
  } steps[] = {
      {Event::Float, PaneFrameAction::Maximize, 0},
      {Event::Dock, PaneFrameAction::None, 2},
      {Event::Float, PaneFrameAction::None, 0},
      {Event::Float, PaneFrameAction::Maximize, 0},
      {Event::DoubleClickFloating, PaneFrameAction::Maximize, 1},
      {Event::DoubleClickFloating, PaneFrameAction::Dock, 1},
      {Event::Dock, PaneFrameAction::None, 2},
      {Event::DoubleClickDocked, PaneFrameAction::Float, 2},
      {Event::Float, PaneFrameAction::None, 0},
      {Event::DoubleClickFloating, PaneFrameAction::Maximize, 1},
      {Event::Float, PaneFrameAction::None, 0},
  };
  CPaneMaximizeState machine;
  EXPECT_EQ(machine.State(), 0);
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(index++);
    PaneFrameAction action = PaneFrameAction::None;
    switch (step.event) {
    case Event::Float:
      action = machine.OnAfterFloat();
      break;
    case Event::Dock:
      action = machine.OnAfterDock();
      break;
    case Event::DoubleClickFloating:
      action = machine.OnCaptionDoubleClick(true);
      break;
    case Event::DoubleClickDocked:
      action = machine.OnCaptionDoubleClick(false);
      break;
    }
    EXPECT_EQ(action, step.action);
    EXPECT_EQ(machine.State(), step.state);
  }
}

} // namespace
} // namespace zop
