// The blocks that frame a body: verbatim strings and streams, and the declaration block
// that binds a call's actual parameters.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <vector>

namespace zop {

class CPatternSchema;

// Verbatim and declaration blocks.
bool ExecuteVerbatimStringBlock(int begin, int end, ExecutionContext& run);

bool ExecuteVerbatimStreamBlock(int begin, int end, ExecutionContext& run);

bool CheckVerbatimStreamBlock(CPatternSchema& schema, int begin, int end);

bool ExecuteDeclarationBlock(int begin, int end, ExecutionContext& run);

bool CheckActualParameters(CPatternSchema& schema, CallFrame& frame);

bool BindDeclaredParameters(ExecutionContext& run);

} // namespace zop
