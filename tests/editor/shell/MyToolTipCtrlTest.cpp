#include "editor/shell/MyToolTipCtrl.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QFontInfo>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <vector>

namespace zop {
namespace {

TEST(CMyToolTipCtrl, PlaceOnScreenKeepsTheTooltipInsideTheWorkArea) {
  const QRect workArea(0, 0, 800, 600);
  const QSize size(100, 20);
  const int cursorHeight = 32;
  const struct {
    const char* name;
    QPoint location;
    QPoint cursor;
    QPoint place;
  } cases[] = {
      {"fits", {300, 200}, {290, 190}, {300, 200}},
      {"below the bottom: above the cursor", {300, 570}, {290, 560}, {300, 539}},
      {"cursor too low for the tooltip under it", {300, 500}, {290, 560}, {300, 539}},
      {"past the right edge: at the edge", {750, 200}, {740, 190}, {699, 200}},
      {"both: left of the cursor", {750, 570}, {740, 560}, {639, 539}},
      {"just fits", {698, 200}, {690, 190}, {698, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CMyToolTipCtrl::PlaceOnScreen(c.location, size, c.cursor, cursorHeight, workArea), c.place);
  }
}

TEST(CMyToolTipCtrl, MeasuresALabelWithALineBreakAsSeveralLinesInItsOwnFont) {
  QWidget tree;
  CMyToolTipCtrl tip(&tree);
  tip.SetLabel(u"main.zop");
  const QSize single = tip.MeasureLabel();
  tip.SetLabel(u"main.zop\n/p/src/main.zop");
  const QSize twoLines = tip.MeasureLabel();
  EXPECT_GE(twoLines.height(), 2 * single.height() - 2);
  EXPECT_GT(twoLines.width(), single.width());

  EXPECT_FALSE(tip.LabelFont().bold());
  tip.SetBoldLabel(true);
  EXPECT_TRUE(tip.LabelFont().bold());
  EXPECT_GT(QFontInfo(tip.LabelFont()).pixelSize(), QFontInfo(QToolTip::font()).pixelSize());
}

// The project tree: keeps the presses and context-menu requests it gets.
class Tree : public QWidget {
public:
  std::vector<QPoint> presses;
  std::vector<QPoint> menus;

protected:
  void mousePressEvent(QMouseEvent* event) override { presses.push_back(event->position().toPoint()); }
  void contextMenuEvent(QContextMenuEvent* event) override { menus.push_back(event->pos()); }
};

TEST(CMyToolTipCtrl, AClickHidesItAndGoesOnToTheOwnerAtTheSamePlace) {
  Tree tree;
  tree.setGeometry(50, 50, 300, 300);
  tree.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  CMyToolTipCtrl tip(&tree);
  tip.SetLabel(u"main.zop");
  const struct {
    Qt::MouseButton button;
    const std::vector<QPoint>& received;
  } cases[] = {{Qt::LeftButton, tree.presses}, {Qt::RightButton, tree.menus}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.button));
    tip.Activate(tree.mapToGlobal(QPoint(20, 30)));
    ASSERT_TRUE(tip.isVisible());
    const QPoint inTip(3, 4);
    const QPoint expected = tree.mapFromGlobal(tip.mapToGlobal(inTip));
    QTest::mouseClick(&tip, c.button, {}, inTip);
    EXPECT_FALSE(tip.isVisible());
    ASSERT_EQ(c.received.size(), 1u);
    EXPECT_EQ(c.received.front(), expected);
  }
}

} // namespace
} // namespace zop
