// After a macro body: what its '&' parameters and directory parameters hand back to the
// caller's variables.
#pragma once

#include "patterns/ExecutionContext.h"

namespace zop {

class CPatternSchema;

// callee has run its body under frame (the call stack's top, its parameters bound);
// callerRun is the context of the command that made the call. False after reporting.
bool CopyBackMacroResults(CPatternSchema& callee, CallFrame& frame, ExecutionContext& callerRun);

} // namespace zop
