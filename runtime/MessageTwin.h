// The same message raised in a MAIN script or SCRIPT macro and in a PATTERN macro: the
// script id and its twin, the same number in the pattern area of the same name.
#pragma once

#include "runtime/MessageIds.h"

namespace zop {

// scriptId's twin when inPattern, else scriptId. An id outside the script areas has no
// twin and comes back as it is.
constexpr int TwinMessage(int scriptId, bool inPattern) {
  if (!inPattern)
    return scriptId;
  const int magnitude = scriptId < 0 ? -scriptId : scriptId;
  for (const auto& areas : msg::kTwinAreas) {
    if (magnitude / 100 != areas[0])
      continue;
    const int twin = areas[1] * 100 + magnitude % 100;
    return scriptId < 0 ? -twin : twin;
  }
  return scriptId;
}

} // namespace zop
