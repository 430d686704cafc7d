// Where a pane that starts to float goes: over the active document of an editor group,
// between the main toolbar and the status bar. A pure function of the main window's
// rectangles, so that the placement is the same whoever asks.
#pragma once

#include <optional>

namespace zop {

// A window rectangle in screen coordinates; right and bottom lie just outside it.
struct WindowRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// What the main window shows when a pane starts to float.
struct FloatingRectFacts {
  int desktopWidth = 0;
  int toolbarBottom = 0; // the main toolbar's window bottom
  WindowRect statusBar;
  int captionHeight = 0;
  bool activeDocument = false; // an editor window is active
  // The window of the active tab of editor group 0 and 1; missing when the group or its
  // active tab is.
  std::optional<WindowRect> activeTab[2];
};

// The right half of the desktop between toolbar and status bar, or, while a document is
// active and both groups have an active tab, group 1's tab (group 0's for the generation
// pane) shifted left and narrowed at top and bottom by one caption height.
WindowRect CalcFloatingRect(const FloatingRectFacts& facts, bool generationPane);

// What a main window with editor groups tells a pane that starts to float.
class EditorGroupRects {
public:
  virtual ~EditorGroupRects() = default;
  // An editor window is active.
  virtual bool HasActiveDocument() const = 0;
  // The window of the active tab of group 0 or 1, in screen coordinates, if there is one.
  virtual std::optional<WindowRect> ActiveTabRect(int group) const = 0;
};

} // namespace zop
