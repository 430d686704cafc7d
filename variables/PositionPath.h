// PositionPath: where an element stands inside nested lists.
#pragma once

#include "variables/PositionIndices.h"

#include <cstdint>
#include <span>

namespace zop {

// Indices of a key or a probe, outermost first, without owning them.
using IndexSpan = std::span<const std::int32_t>;

class CVariableZOPCategoryList;

struct PositionPath {
  // One index per nesting level, outermost first; the last is the place in the list.
  PositionIndices indices;
  // The list whose element the path locates; not owned.
  CVariableZOPCategoryList* list = nullptr;
  // The attempt of the data parser that appended the element; 0 = permanent.
  std::int32_t tentative = 0;

  bool IsTentative() const { return tentative != 0; }

  // Takes other's indices, list and mark; returns a copy of the result.
  PositionPath Assign(PositionPath other);
};

// The order of element keys and of probes into them; only the indices count. Paths of
// one length compare lexicographically. A shorter a is before b unless one of its
// indices exceeds b's at the same level; a longer a is before b only when one of its
// indices is below b's. Not transitive over mixed lengths of three or more indices.
bool PositionBefore(const PositionPath& a, const PositionPath& b);
// The same order on bare indices.
bool IndicesBefore(IndexSpan a, IndexSpan b);

struct PositionOrder {
  bool operator()(const PositionPath& a, const PositionPath& b) const { return PositionBefore(a, b); }
};

} // namespace zop
