// After a macro body: what its '&' parameters and directory parameters hand back to the
// caller's variables, and the caller's type-instance members given back their names.
#pragma once

#include "patterns/ExecutionContext.h"

#include <cstddef>

namespace zop {

class CPatternSchema;
class CRunningBody;

// callee has run its body under frame (the call stack's top, its parameters bound);
// callerRun is the context of the command that made the call. Parameter by parameter: a
// directory parameter hands the directories declared under its name to the caller under
// the actual's name; a typed actual gets back its ownership, a '&' list its elements, and
// its instance members their names. The first failure ends the walk, false then; one
// that nothing has reported yet is reported as the macro's missing return value, unless
// the run has failed before.
bool CopyBackMacroResults(CRunningBody& callee, CallFrame& frame, ExecutionContext& callerRun);

} // namespace zop
