/*
 * Stateless arithmetic on rectangles in screen coordinates; the caller does the moving.
 */
#include "clip/FramePlacement.h"

#include <algorithm>

namespace zop::clip {

namespace {

// One past the last column and row, as the desktop counts edges.
int RightEdge(const QRect& rect) { return rect.x() + rect.width(); }
int BottomEdge(const QRect& rect) { return rect.y() + rect.height(); }

} // namespace

ClampResult ClampToDesktop(const QRect& rect, const QRect& desktop) {
  QPoint point = rect.topLeft();
  // Just the far edges are tested, so a rectangle wider than the desktop gets a corner left of it.
  if (RightEdge(rect) > RightEdge(desktop))
    point.rx() -= RightEdge(rect) - RightEdge(desktop);
  if (BottomEdge(rect) > BottomEdge(desktop))
    point.ry() -= BottomEdge(rect) - BottomEdge(desktop);
  return {point, point != rect.topLeft()};
}

QPoint LimitPlacement(const QRect& rect, const QRect& desktop) {
  const int x = std::min(rect.x(), RightEdge(desktop) - rect.width());
  const int y = std::min(rect.y(), BottomEdge(desktop) - rect.height());
  // Zero is applied last and wins: 1000 wide on an 800 desktop gives -200, then 0.
  return {std::max(x, 0), std::max(y, 0)};
}

QRect MiddleNinth(const QRect& rect) {
  // Division rounds down and the middle keeps the remainder: 64 gives 21, 22, 21.
  const int dx = rect.width() / 3;
  const int dy = rect.height() / 3;
  return {rect.x() + dx, rect.y() + dy, rect.width() - 2 * dx, rect.height() - 2 * dy};
}

} // namespace zop::clip
