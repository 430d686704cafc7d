/*
 * Paints the icon and turns a drag on its border into a move of the frame. The middle ninth is
 * left out because the frame opens the palette there.
 */
#include "clip/MainSmall.h"

#include "clip/ClipImages.h"
#include "clip/FramePlacement.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace zop::clip {

CMainSmall::CMainSmall(QWidget* parent) : QWidget(parent), m_picture(AppIconOnWhite()) {
  // Every pixel must therefore be painted by paintEvent.
  setAttribute(Qt::WA_OpaquePaintEvent); // the picture covers it: no background first
  setFixedSize(m_picture.size());
}

QRect CMainSmall::ScreenRect() const { return {mapToGlobal(QPoint(0, 0)), size()}; }

void CMainSmall::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2, m_picture);
}

void CMainSmall::mouseMoveEvent(QMouseEvent* event) {
  // buttons() gives the buttons held down, which is what a move event can tell.
  if (event->buttons().testFlag(Qt::LeftButton) &&
      !MiddleNinth(ScreenRect()).contains(event->globalPosition().toPoint())) {
    // The handle is null until the frame has a native window.
    if (QWindow* frame = window()->windowHandle()) {
      frame->startSystemMove();
      event->accept();
      return;
    }
  }
  QWidget::mouseMoveEvent(event);
}

} // namespace zop::clip
