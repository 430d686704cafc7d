// Assignment commands: both sides resolved, the form the operands take chosen, the value
// stored.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>

namespace zop {

class CPatternSchema;
class CRunningBody;

bool ExecuteAssignCommand(int index, ExecutionContext& run);
// The assignment of command with op standing for its operator (a declaration with a
// value assigns with "=").
bool ExecuteAssignment(const PatternElement& command, Operator op, ExecutionContext& run);
// ERR_DECL_SCRIPT_PARAM_10 (or its pattern twin): name is a parameter passed without '&'.
void ReportConstParameterAssigned(CRunningBody& body, const std::u16string& name);

} // namespace zop
