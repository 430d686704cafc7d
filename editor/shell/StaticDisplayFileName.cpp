#include "editor/shell/StaticDisplayFileName.h"

#include <QColor>
#include <QPainter>

namespace zop {

CStaticDisplayFileName::CStaticDisplayFileName(ItemMarkClearer* tree, QWidget* parent)
    : QWidget(parent), tree_(tree) {}

void CStaticDisplayFileName::SetDocument(const DisplayedDocument* document) {
  document_ = document;
  if (!document) {
    text_.clear();
  } else if (document->IsFolder()) {
    text_.clear();
    if (tree_)
      tree_->ClearItemMarks();
  } else {
    text_ = QString::fromStdU16String(document->Title());
  }
  update();
}

void CStaticDisplayFileName::SetDisplayFont(const QFont& font) {
  font_ = font;
  font_.setWeight(QFont::Normal);
  update();
}

void CStaticDisplayFileName::paintEvent(QPaintEvent*) {
  if (!parentWidget())
    return;
  QPainter painter(this);
  const QRect item = rect().adjusted(2, 2, -2, -2);
  painter.fillRect(item, Qt::white);
  painter.setFont(font_);
  painter.setPen(QColor(32, 32, 32));
  // Plain text: an '&' in a name stays an '&'.
  painter.drawText(item.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
}

} // namespace zop
