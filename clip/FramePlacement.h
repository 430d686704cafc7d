// Where zopClip's frame may stand: the rules of its placement as plain geometry.
#pragma once

#include <QPoint>
#include <QRect>

namespace zop::clip {

struct ClampResult {
  QPoint topLeft;
  bool moved = false; // the point differs from the rectangle's corner
};

// The rectangle's top-left moved left and up just as far as needed for its right and
// bottom edges to lie inside the desktop.
ClampResult ClampToDesktop(const QRect& rect, const QRect& desktop);

// Where a window of rect's size may be placed at rect's top-left: right and bottom within
// the desktop, then left and top never below 0.
QPoint LimitPlacement(const QRect& rect, const QRect& desktop);

// The middle ninth: a third of the width cut off left and right, a third of the height
// at the top and the bottom.
QRect MiddleNinth(const QRect& rect);

} // namespace zop::clip
