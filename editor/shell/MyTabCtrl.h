// The tab bar of a tabbed pane: tabs at the bottom with 16 x 16 icons.
#pragma once

#include <QTabBar>

namespace zop {

class CMyTabCtrl : public QTabBar {
  Q_OBJECT
public:
  static constexpr int kIconSize = 16;

  explicit CMyTabCtrl(QWidget* parent = nullptr);

  // The tab's icon, kept at 16 x 16.
  void SetTabHicon(int index, const QIcon& icon);
};

} // namespace zop
