#include "editor/projects/ZopEditView.h"

#include "editor/shell/EditorDocument.h"

namespace zop {

zopEditView::zopEditView(EditorDocument& document, QWidget* parent)
    : QPlainTextEdit(parent), document_(document), basePointSize_(font().pointSizeF()) {}

void zopEditView::OnUpdate(const QObject*, int hint, const CHintUpdateView* zoom) {
  switch (static_cast<EditViewHint>(hint)) {
  case EditViewHint::Save:
    if (document_.IsModified())
      document_.SaveDocument();
    break;
  case EditViewHint::Zoom:
    if (zoom && zoom->denominator > 0 && zoom->numerator > 0) {
      QFont zoomed = font();
      zoomed.setPointSizeF(basePointSize_ * zoom->numerator / zoom->denominator);
      setFont(zoomed);
    }
    break;
  default:
    break;
  }
}

} // namespace zop
