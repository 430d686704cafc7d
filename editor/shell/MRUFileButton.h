// How the recent-file entries of a menu are drawn: like any menu item, except that the
// part after the tab (the path) is not a right-aligned shortcut but a column of its own,
// left-aligned at the widest name of the recent list plus two menu-arrow widths, so that
// the paths of all entries start in one column. The menus that list recent files take
// this style; their other items draw as the base style draws them.
#pragma once

#include <QProxyStyle>

class QStyleOptionMenuItem;

namespace zop {

class CMyRecentFileList;

class CMRUFileButton : public QProxyStyle {
  Q_OBJECT
public:
  // base (owned) draws everything else; zopEdit's look when null. The list must outlive
  // the style.
  explicit CMRUFileButton(const CMyRecentFileList& list, QStyle* base = nullptr);

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget = nullptr) const override;

  // The left edge of the path column of item: the left edge of its text plus the widest
  // name (in the item's font) and two arrow widths.
  int PathColumnLeft(const QStyleOptionMenuItem& item, const QWidget* widget) const;

private:
  const CMyRecentFileList& m_list;
};

} // namespace zop
