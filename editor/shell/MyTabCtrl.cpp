#include "editor/shell/MyTabCtrl.h"

namespace zop {

CMyTabCtrl::CMyTabCtrl(QWidget* parent) : QTabBar(parent) {
  setShape(QTabBar::RoundedSouth);
  setIconSize(QSize(kIconSize, kIconSize));
}

void CMyTabCtrl::SetTabHicon(int index, const QIcon& icon) {
  setTabIcon(index, icon);
  setIconSize(QSize(kIconSize, kIconSize));
}

} // namespace zop
