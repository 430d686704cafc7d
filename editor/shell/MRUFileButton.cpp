#include "editor/shell/MRUFileButton.h"

#include "editor/shell/MyRecentFileList.h"
#include "editor/shell/VM2008.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace zop {
namespace {

// Where the base look (Fusion) puts a menu item's text: behind the frame, the check and
// icon column and a margin.
constexpr int kItemFrame = 2;
constexpr int kItemHMargin = 3;
constexpr int kCheckColumnMinimum = 21;
constexpr int kRightBorder = 15;

int TextOffset(const QStyleOptionMenuItem& item, int height) {
  const int checkColumn =
      std::max(static_cast<int>(height * 0.79), std::max(item.maxIconWidth, kCheckColumnMinimum));
  return kItemHMargin + kItemFrame - 1 + checkColumn + kItemHMargin;
}

bool IsRecentFileItem(const QStyleOptionMenuItem& item) {
  return item.menuItemType == QStyleOptionMenuItem::Normal && item.text.contains(QLatin1Char('\t'));
}

} // namespace

CMRUFileButton::CMRUFileButton(const CMyRecentFileList& list, QStyle* base)
    : QProxyStyle(base ? base : new CVM2008()), m_list(list) {}

int CMRUFileButton::PathColumnLeft(const QStyleOptionMenuItem& item, const QWidget* widget) const {
  const int arrow = pixelMetric(PM_MenuButtonIndicator, &item, widget);
  return item.rect.x() + TextOffset(item, item.rect.height()) + m_list.GetMaxNameWidth(QFontMetrics(item.font)) +
         2 * arrow;
}

void CMRUFileButton::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  const auto* menuItem = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element != CE_MenuItem || !menuItem || !IsRecentFileItem(*menuItem)) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  // The name part as the base draws any item, without a shortcut column.
  QStyleOptionMenuItem namePart = *menuItem;
  const qsizetype tab = menuItem->text.indexOf(QLatin1Char('\t'));
  namePart.text = menuItem->text.left(tab);
  namePart.reservedShortcutWidth = 0;
  QProxyStyle::drawControl(element, &namePart, painter, widget);

  const bool enabled = menuItem->state & State_Enabled;
  const bool selected = enabled && (menuItem->state & State_Selected);
  QRect column = menuItem->rect;
  column.setLeft(PathColumnLeft(*menuItem, widget));
  int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
  if (!styleHint(SH_UnderlineShortcut, menuItem, widget))
    flags |= Qt::TextHideMnemonic;
  painter->save();
  painter->setFont(menuItem->font);
  painter->setPen(menuItem->palette.color(enabled ? QPalette::Normal : QPalette::Disabled,
                                          selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(column, flags, menuItem->text.mid(tab + 1));
  painter->restore();
}

QSize CMRUFileButton::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                       const QWidget* widget) const {
  QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
  const auto* menuItem = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (type != CT_MenuItem || !menuItem || !IsRecentFileItem(*menuItem))
    return result;
  // Room for the path behind its column.
  const QFontMetrics metrics(menuItem->font);
  const QString path = menuItem->text.mid(menuItem->text.indexOf(QLatin1Char('\t')) + 1);
  const int arrow = pixelMetric(PM_MenuButtonIndicator, menuItem, widget);
  const int needed = TextOffset(*menuItem, result.height()) + m_list.GetMaxNameWidth(metrics) + 2 * arrow +
                     metrics.horizontalAdvance(QString(path).replace(QStringLiteral("&&"), QStringLiteral("&"))) +
                     kRightBorder;
  result.setWidth(std::max(result.width(), needed));
  return result;
}

} // namespace zop
