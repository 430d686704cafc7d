// Binding a call's actual arguments to the caller's variables before the callee runs.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <vector>

namespace zop {

// The call's own copies of its arguments bound: constant strings expanded, names
// resolved to their variables.
bool BindActualArguments(const PatternElement& command, std::vector<PatternOperand>& arguments, ExecutionContext& run,
                         bool skipOverlap);

} // namespace zop
