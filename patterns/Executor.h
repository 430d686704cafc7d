// The command executor: walks a schema's commands, hands each block to its driver and each
// single command to its handler.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <vector>

namespace zop {

// Runs commands first..last; a BEGIN runs its whole block.
bool ExecuteCommandRange(int first, int last, ExecutionContext& run);

bool ExecuteBlock(int begin, int end, ExecutionContext& run);

bool ExecuteCommand(int index, ExecutionContext& run);

bool ExecutePlaceholderCommand(int index, ExecutionContext& run);

bool ExecuteStreamCommand(int index, ExecutionContext& run);

bool ExecuteLiteralMacro(int index, ExecutionContext& run);

} // namespace zop
