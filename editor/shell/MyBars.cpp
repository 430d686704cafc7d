#include "editor/shell/MyBars.h"

#include <QPainter>
#include <QPaintEvent>
#include <QStyleOptionToolBar>

namespace zop {
namespace {

void MakeWhite(QWidget& bar) {
  QPalette palette = bar.palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::Button, Qt::white);
  bar.setPalette(palette);
  bar.setAutoFillBackground(true);
}

} // namespace

CMyMFCMenuBar::CMyMFCMenuBar(QWidget* parent) : QMenuBar(parent) {
  MakeWhite(*this);
}

void CMyMFCMenuBar::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
  }
  QMenuBar::paintEvent(event);
}

CMyMFCToolBar::CMyMFCToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent) {
  MakeWhite(*this);
}

void CMyMFCToolBar::paintEvent(QPaintEvent* event) {
  // The buttons are widgets of their own: the bar is its background and its handle.
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  if (!isMovable())
    return;
  QStyleOptionToolBar option;
  initStyleOption(&option);
  option.rect = style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
  if (option.rect.isValid())
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
}

} // namespace zop
