// Running a PATTERN or SCRIPT macro's body for one call.
#include "patterns/PatternSchema.h"

namespace zop {

bool CPatternSchema::PrepareMacro(std::u16string& declaredName) {
  if (!Check(declaredName))
    return false;
  IndexBlockEnds();
  NumberCaches();
  return true;
}

} // namespace zop
