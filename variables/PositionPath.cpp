/*
 * Orders element positions by their indices alone; PositionBefore hands both index lists to
 * IndicesBefore, which has separate rules for equal and unequal lengths.
 */
#include "variables/PositionPath.h"

#include <utility>

namespace zop {

PositionPath PositionPath::Assign(PositionPath other) {
  *this = std::move(other);
  return *this;
}

bool PositionBefore(const PositionPath& a, const PositionPath& b) { return IndicesBefore(a.indices, b.indices); }

bool IndicesBefore(IndexSpan x, IndexSpan y) {
  // {1, 5} is not before {2, 3, 0}: 5 exceeds 3, although 1 is below 2.
  if (x.size() < y.size()) {
    for (std::size_t i = 0; i < x.size(); ++i)
      if (x[i] > y[i])
        return false;
    return true;
  }
  // {2, 9} is before {3}, but {2, 5} is not before {2}.
  if (x.size() > y.size()) {
    for (std::size_t i = 0; i < y.size(); ++i)
      if (x[i] < y[i])
        return true;
    return false;
  }
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i] != y[i])
      return x[i] < y[i];
  return false;
}

} // namespace zop
