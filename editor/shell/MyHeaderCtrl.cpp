#include "editor/shell/MyHeaderCtrl.h"

#include "editor/shell/ShellTables.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>

namespace zop {

CMyHeaderCtrl::CMyHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void CMyHeaderCtrl::SetColumnTitles(int mode) {
  const char16_t* titles[2];
  if (mode == 1) {
    titles[0] = kArgumentColumnTitle;
    titles[1] = kValueColumnTitle;
  } else if (mode == 0) {
    titles[0] = kNoArgumentColumnTitle;
    titles[1] = kNoValueColumnTitle;
  } else {
    return;
  }
  if (!model() || model()->columnCount() < 2)
    return;
  for (int section = 0; section < 2; ++section) {
    model()->setHeaderData(section, Qt::Horizontal, QString::fromUtf16(titles[section]));
    resizeSection(section, 0);
  }
}

QString CMyHeaderCtrl::ColumnTitle(int section) const {
  return model() ? model()->headerData(section, Qt::Horizontal).toString() : QString();
}

int CMyHeaderCtrl::GetArgumentColumnTitleWidth() {
  return QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromUtf16(kArgumentColumnTitle));
}

void CMyHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid())
    return;
  QStyleOptionButton button;
  button.initFrom(this);
  button.rect = rect;
  button.state |= QStyle::State_Raised;
  style()->drawControl(QStyle::CE_PushButtonBevel, &button, painter, this);
  painter->save();
  painter->setPen(Qt::black);
  painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, ColumnTitle(logicalIndex));
  painter->restore();
}

} // namespace zop
