#include "editor/shell/EditorAreaFacts.h"

#include "editor/shell/ChildFrame.h"
#include "editor/shell/EditorArea.h"
#include "editor/shell/EditorGroups.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace zop {

ActiveViewFacts CEditorAreaFacts::ActiveView() const {
  const CChildFrame* frame = groups_.ActiveChild();
  if (!frame || !frame->View())
    return {};
  ActiveViewFacts facts;
  facts.hasView = true;
  facts.folderView = frame->IsFolderView();
  facts.group = groups_.Area()->GroupIndexOf(frame);
  if (const auto* edit = qobject_cast<const QPlainTextEdit*>(frame->View()); edit && !facts.folderView) {
    facts.editView = true;
    facts.caretBlock = edit->textCursor().blockNumber();
  }
  return facts;
}

void CEditorAreaFacts::MoveActiveDocument(bool toNext) { groups_.MoveToOtherGroup(toNext); }

void CEditorAreaFacts::NewTabGroup(bool vertical) { groups_.MoveToNewGroup(vertical); }

bool CEditorAreaFacts::HasActiveDocument() const { return groups_.ActiveChild() != nullptr; }

std::optional<WindowRect> CEditorAreaFacts::ActiveTabRect(int group) const {
  const TabGroup* tabs = groups_.GetTabGroup(group);
  const CChildFrame* frame = tabs ? tabs->CurrentFrame() : nullptr;
  if (!frame)
    return std::nullopt;
  const QPoint topLeft = frame->mapToGlobal(QPoint(0, 0));
  return WindowRect{topLeft.x(), topLeft.y(), topLeft.x() + frame->width(), topLeft.y() + frame->height()};
}

} // namespace zop
