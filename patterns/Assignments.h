// Assignment commands: both sides resolved, the forms chosen, the value stored.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <vector>

namespace zop {

class CPatternSchema;

// Assignments.
bool ExecuteDeclareAndAssign(int index, ExecutionContext& run);

bool ExecuteAssignCommand(int index, ExecutionContext& run);

// op stands for the command's operator: a declaration with a value assigns with "=".
bool ExecuteAssignment(const PatternElement& command, Operator op, ExecutionContext& run);

void ReportConstParameterAssigned(CPatternSchema& schema, const std::wstring& name);

} // namespace zop
