// The frame's placement rules as geometry.
#include "clip/FramePlacement.h"

#include <gtest/gtest.h>

namespace zop::clip {
namespace {

// Checks the placement functions as plain rectangle arithmetic, without a window. Rectangles are
// given as x, y, width and height, and the tables pair each with the top left corner expected on
// this desktop.
const QRect kDesktop(0, 0, 800, 600);

// The largest x that fits is 800 - 256 = 544 and the largest y 600 - 192 = 408; a rectangle
// exactly there counts as not moved.
TEST(FramePlacement, ClampMovesLeftAndUpOnlyAsFarAsNeeded) {
  const struct {
    QRect rect;
    QPoint topLeft;
    bool moved;
  } cases[] = {
      {{700, 100, 256, 192}, {544, 100}, true},
      {{100, 500, 256, 192}, {100, 408}, true},
      {{544, 408, 256, 192}, {544, 408}, false},
      {{-50, -50, 64, 64}, {-50, -50}, false}, // the left and top are the limits' business
      {{700, 550, 256, 192}, {544, 408}, true},
  };
  for (const auto& c : cases) {
    const ClampResult result = ClampToDesktop(c.rect, kDesktop);
    EXPECT_EQ(result.topLeft, c.topLeft) << c.rect.x() << "," << c.rect.y();
    EXPECT_EQ(result.moved, c.moved) << c.rect.x() << "," << c.rect.y();
  }
}

// At 790 a width of 64 passes the right edge, so x becomes 800 - 64 = 736. A width of 900 would
// give -100, which is raised to 0.
TEST(FramePlacement, LimitsKeepTheWindowOnTheDesktopAndNeverBelowZero) {
  const struct {
    QRect rect;
    QPoint placed;
  } cases[] = {
      {{-50, -50, 64, 64}, {0, 0}},
      {{790, 590, 64, 64}, {736, 536}},
      {{10, 20, 64, 64}, {10, 20}},
      {{100, 100, 900, 700}, {0, 0}}, // larger than the desktop: left and top win
  };
  for (const auto& c : cases)
    EXPECT_EQ(LimitPlacement(c.rect, kDesktop), c.placed) << c.rect.x() << "," << c.rect.y();
}

// A third of 64 is 21 in whole numbers, so the middle starts at 100 + 21 = 121 and is 64 - 2 * 21
// = 22 wide. Its last column is 142, and 143 is outside.
TEST(FramePlacement, MiddleNinthOfTheSmallWindow) {
  const QRect middle = MiddleNinth(QRect(100, 200, 64, 64));
  EXPECT_EQ(middle, QRect(121, 221, 22, 22));
  EXPECT_TRUE(middle.contains(QPoint(132, 232)));
  EXPECT_FALSE(middle.contains(QPoint(120, 232)));
  EXPECT_FALSE(middle.contains(QPoint(143, 232)));
}

} // namespace
} // namespace zop::clip
