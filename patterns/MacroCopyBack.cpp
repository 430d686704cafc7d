#include "patterns/MacroCopyBack.h"

#include "patterns/PatternSchema.h"

namespace zop {

bool CopyBackMacroResults(CPatternSchema& callee, CallFrame& frame, ExecutionContext& callerRun) {
  // Parameters share their actuals' values while the body runs; nothing more is copied yet.
  (void)callee;
  (void)frame;
  (void)callerRun;
  return true;
}

} // namespace zop
