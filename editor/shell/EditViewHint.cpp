#include "editor/shell/EditViewHint.h"

#include "editor/shell/ChildFrame.h"
#include "editor/shell/EditorGroups.h"
#include "editor/shell/MainFrame.h"
#include "editor/shell/ZopEditApp.h"

namespace zop {

void UpdateAllEditViews(EditViewHint hint, const CHintUpdateView* hintObject) {
  CMainFrame* frame = theApp ? theApp->MainFrame() : nullptr;
  EditorGroups* groups = frame ? frame->Groups() : nullptr;
  if (!groups)
    return;
  for (const QPointer<CChildFrame>& child : groups->Frames()) {
    // A view may close its frame while it saves: the walk goes on with the others.
    if (!child)
      continue;
    if (auto* view = dynamic_cast<EditViewHintTarget*>(child->View()))
      view->OnUpdate(nullptr, static_cast<int>(hint), hintObject);
  }
}

} // namespace zop
