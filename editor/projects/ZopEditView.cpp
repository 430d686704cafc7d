#include "editor/projects/ZopEditView.h"

#include "editor/projects/ZopEditDoc.h"

namespace zop {

zopEditView::zopEditView(zopEditDoc& document, QWidget* parent)
    : QPlainTextEdit(parent), document_(document), basePointSize_(font().pointSizeF()) {}

void zopEditView::OnUpdate(const QObject*, int hint, const CHintUpdateView* zoom) {
  switch (static_cast<EditViewHint>(hint)) {
  case EditViewHint::Save:
    if (document_.IsModified())
      document_.OnSaveDocument();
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
