// The header of the robot-configuration pane's argument list: its two column titles
// with or without arguments, and items drawn as push buttons with black centred text.
#pragma once

#include <QHeaderView>
#include <QString>

namespace zop {

class CMyHeaderCtrl : public QHeaderView {
  Q_OBJECT
public:
  explicit CMyHeaderCtrl(QWidget* parent = nullptr);

  // Mode 1: "  Argument  " and " Value  "; mode 0: "No Argument " and "No Value"; both
  // give the first two sections the width 0, which the owner sets right after. Any other
  // mode, or a header without two sections, changes nothing.
  void SetColumnTitles(int mode);
  QString ColumnTitle(int section) const;

  // The width of "  Argument  " in the application's font.
  static int GetArgumentColumnTitleWidth();

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace zop
