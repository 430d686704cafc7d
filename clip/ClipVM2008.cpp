#include "clip/ClipVM2008.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace zop::clip {

CVM2008::CVM2008() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void CVM2008::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  switch (element) {
  case PE_PanelButtonCommand:
    return; // push buttons count as drawn and show no face
  case PE_PanelButtonTool:
    if (option->state & (State_Sunken | State_On)) {
      // The pressed edge of the VS 2008 toolbars, dark blue, over the button's picture.
      painter->save();
      painter->setPen(QPen(QColor(0x31, 0x6A, 0xC5), 2));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(option->rect.adjusted(1, 1, -1, -1));
      painter->restore();
      return;
    }
    break;
  default:
    break;
  }
  QProxyStyle::drawPrimitive(element, option, painter, widget);
}

} // namespace zop::clip
