#include "editor/shell/MyToolTipCtrl.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

namespace zop {
namespace {

constexpr int kMarginX = 4;
constexpr int kMarginY = 2;

} // namespace

CMyToolTipCtrl::CMyToolTipCtrl(QWidget* owner)
    : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint), m_owner(owner) {
  setTextFormat(Qt::PlainText);
  setPalette(QToolTip::palette());
  setAutoFillBackground(true);
  setContentsMargins(kMarginX, kMarginY, kMarginX, kMarginY);
  setMouseTracking(true);
  setFont(LabelFont());
}

void CMyToolTipCtrl::SetLabel(const std::u16string& label) {
  m_strLabel = label;
  setText(QString::fromStdU16String(label));
}

void CMyToolTipCtrl::SetBoldLabel(bool bold) {
  m_bBoldLabel = bold;
  setFont(LabelFont());
}

QFont CMyToolTipCtrl::LabelFont() const {
  QFont font = QToolTip::font();
  font.setPixelSize(QFontInfo(font).pixelSize() + 1);
  font.setWeight(m_bBoldLabel ? QFont::Bold : QFont::Normal);
  return font;
}

QSize CMyToolTipCtrl::MeasureLabel() const {
  const QFontMetrics metrics(LabelFont());
  const QString label = QString::fromStdU16String(m_strLabel);
  if (label.contains(u'\n'))
    return metrics.boundingRect(QRect(), 0, label).size();
  return {metrics.horizontalAdvance(label), metrics.height()};
}

QPoint CMyToolTipCtrl::PlaceOnScreen(QPoint location, QSize size, QPoint cursor, int cursorHeight, QRect workArea) {
  const int bottom = workArea.y() + workArea.height();
  const int right = workArea.x() + workArea.width();
  QPoint place = location;
  bool moved = false;
  if (std::max(cursor.y() + size.height() + cursorHeight, place.y() + size.height() + 2) > bottom) {
    place.setY(cursor.y() - size.height() - 1);
    moved = true;
  }
  if (place.x() + size.width() + 2 > right)
    place.setX(moved ? cursor.x() - size.width() - 1 : right - size.width() - 1);
  return place;
}

void CMyToolTipCtrl::Activate(QPoint location) {
  const QSize size = MeasureLabel() + QSize(2 * kMarginX, 2 * kMarginY);
  const QScreen* screen = QGuiApplication::screenAt(location);
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  const QRect workArea = screen ? screen->availableGeometry() : QRect(location, size);
  resize(size);
  move(PlaceOnScreen(location, size, QCursor::pos(), kCursorHeight, workArea));
  show();
  raise();
}

void CMyToolTipCtrl::Deactivate() {
  hide();
}

QWidget* CMyToolTipCtrl::ClickTarget() const {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(m_owner.data()))
    return area->viewport();
  return m_owner;
}

void CMyToolTipCtrl::mouseMoveEvent(QMouseEvent* event) {
  QLabel::mouseMoveEvent(event);
  if (m_owner && !m_owner->rect().contains(m_owner->mapFromGlobal(event->globalPosition().toPoint())))
    Deactivate();
}

void CMyToolTipCtrl::mousePressEvent(QMouseEvent* event) {
  Deactivate();
  QWidget* target = ClickTarget();
  if (!target)
    return;
  const QPoint global = event->globalPosition().toPoint();
  if (event->button() == Qt::LeftButton) {
    QMouseEvent press(QEvent::MouseButtonPress, target->mapFromGlobal(global), global, Qt::LeftButton,
                      event->buttons(), event->modifiers());
    QApplication::sendEvent(target, &press);
  } else if (event->button() == Qt::RightButton) {
    // Unanswered, it goes up to the owner's pane, which opens its menu.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, target->mapFromGlobal(global), global, event->modifiers());
    QApplication::sendEvent(target, &menu);
  }
  event->accept();
}

} // namespace zop
