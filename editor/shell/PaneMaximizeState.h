// What a pane's floating frame does on floating, docking and a double-click on its
// caption: the first float maximises the frame, a float after docking does not, a
// double-click on a floating caption maximises once and docks the next time.
#pragma once

namespace zop {

enum class PaneFrameAction {
  None,
  Maximize, // the floating frame takes the screen's available geometry
  Float,    // the caption's usual double-click on a docked pane
  Dock,     // the caption's usual double-click on a floating pane
};

class CPaneMaximizeState {
public:
  // 0 nothing yet, 1 maximised by a double-click, 2 docked.
  int State() const { return m_nMaximizeState; }

  // The pane has just started to float.
  PaneFrameAction OnAfterFloat();
  // The pane has just docked.
  PaneFrameAction OnAfterDock();
  PaneFrameAction OnCaptionDoubleClick(bool floating);

private:
  int m_nMaximizeState = 0;
};

} // namespace zop
