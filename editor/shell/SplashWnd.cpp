#include "editor/shell/SplashWnd.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zop {
namespace {

const QString kSplashImage = QStringLiteral(":/zop/shell/splash.png");
const QString kMinorVersion = QStringLiteral("19");

} // namespace

CSplashWnd::CSplashWnd()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      bitmap_(kSplashImage) {
  // The picture covers the window: nothing to erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(bitmap_.size());
}

void CSplashWnd::Remove() {
  hide();
  deleteLater();
}

QString CSplashWnd::VersionText() { return QStringLiteral("Version 1.") + kMinorVersion + QStringLiteral(".0"); }

QFont CSplashWnd::VersionFont() {
  QFont font(QStringLiteral("Calibri"));
  font.setPixelSize(16);
  font.setWeight(QFont::Normal);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QRect CSplashWnd::TextBand(const QRect& client) {
  // 23 px in from either side, from 38 to 21 px above the bottom edge.
  return QRect(client.left() + 23, client.top() + client.height() - 38, client.width() - 2 * 23, 38 - 21);
}

bool CSplashWnd::event(QEvent* event) {
  switch (event->type()) {
  case QEvent::ShortcutOverride:
  case QEvent::KeyPress:
    event->accept();
    return true;
  case QEvent::MouseButtonPress:
  case QEvent::NonClientAreaMouseButtonPress:
    if (IsSplashRemovingPress(*event)) {
      Remove();
      return true;
    }
    break;
  default:
    break;
  }
  return QWidget::event(event);
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect client = rect();
  painter.drawPixmap((client.width() - bitmap_.width()) / 2, (client.height() - bitmap_.height()) / 2, bitmap_);
  painter.setFont(VersionFont());
  painter.setPen(Qt::white);
  painter.drawText(TextBand(client), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, VersionText());
}

QPointer<CSplashWnd> ShowSplashWindow(const ScreenInfo& desktop) {
  auto* splash = new CSplashWnd; // deletes itself when removed
  const QSize size = splash->Bitmap().size();
  const WindowPlace place = PlaceAtUpperThird(desktop.DesktopRect(), size.width(), size.height());
  splash->move(place.x, place.y);
  splash->show();
  splash->raise();
  return splash;
}

bool IsSplashRemovingPress(const QEvent& event) {
  if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::NonClientAreaMouseButtonPress)
    return false;
  const Qt::MouseButton button = static_cast<const QMouseEvent&>(event).button();
  return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

} // namespace zop
