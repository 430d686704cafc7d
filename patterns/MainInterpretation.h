// Running a checked main script.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <vector>

namespace zop {

class CPatternSchema;

// Declares every keyword of the command table as a ZOP:STATIC variable.
bool DeclareBuiltinCommands(CPatternSchema& schema);

// Main interpretation.
// Runs the checked main script as the run's main schema.
bool InterpretMain(CPatternSchema& schema, GenerationRun& generation, LoopStack& loops);

// A line end removed with every blank and control character before it, right to left.
std::wstring StripBlanksBeforeLineEnds(std::wstring text);

} // namespace zop
