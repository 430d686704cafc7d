// The editor area as the main window asks about it: the facts of the active view, the
// moves of the active document, and the window of each group's active tab.
#pragma once

#include "editor/shell/ActiveViewSource.h"
#include "editor/shell/FloatingRect.h"

namespace zop {

class EditorGroups;

class CEditorAreaFacts final : public ActiveViewSource, public EditorGroupRects {
public:
  explicit CEditorAreaFacts(EditorGroups& groups) : groups_(groups) {}

  ActiveViewFacts ActiveView() const override;
  void MoveActiveDocument(bool toNext) override;
  void NewTabGroup(bool vertical) override;

  bool HasActiveDocument() const override;
  std::optional<WindowRect> ActiveTabRect(int group) const override;

private:
  EditorGroups& groups_;
};

} // namespace zop
