// What the main window asks of the editor area: the facts of the active view, and the
// tab-group moves of the active document.
#pragma once

namespace zop {

struct ActiveViewFacts {
  bool hasView = false;    // an active child frame with a view
  bool editView = false;   // a text editor view
  bool folderView = false;
  int group = 0;           // the tab group of the active document, 0 first
  int caretBlock = 0;      // the caret's line in an editor view, 0 first
};

class ActiveViewSource {
public:
  virtual ~ActiveViewSource() = default;
  virtual ActiveViewFacts ActiveView() const = 0;
  // The active document to the next (or previous) tab group.
  virtual void MoveActiveDocument(bool toNext) { (void)toNext; }
  // The active document to a new tab group beside (vertical) or below the others.
  virtual void NewTabGroup(bool vertical) { (void)vertical; }
};

} // namespace zop
