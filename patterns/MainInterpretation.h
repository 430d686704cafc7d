// Running a checked main script: its parameters from the command line, one call frame,
// the built-in commands declared, then its declaration block.
#pragma once

#include "patterns/GenerationRun.h"
#include "variables/LoopStack.h"

#include <string>

namespace zop {

class CPatternSchema;
class CRunningBody;

// Runs the checked main body (prepared with PrepareAsMain) as generation's main script.
bool InterpretMain(CRunningBody& body, GenerationRun& generation, LoopStack& loops);
// Declares every keyword of the command table as a ZOP:STATIC variable of body.
bool DeclareBuiltinCommands(CRunningBody& body);

} // namespace zop
