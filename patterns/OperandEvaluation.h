// Names to values: resolving an operand (running the macro or built-in it names on a
// right side), evaluating a variable at the current loop position, storing a value, and
// the placeholders that write a variable into the output.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/OperandResults.h"
#include "patterns/PatternElement.h"

#include <string>
#include <string_view>
#include <vector>

namespace zop {

class CPatternSchema;
class CRunningBody;
class CVariable;

// name resolved to its variable, in run.body's table or the main schema's; a right side
// runs what it names with arguments, its value written into value.
ResolvedOperand ResolveOperand(const PatternElement& command, const std::u16string& name, int& cache,
                               std::vector<PatternOperand> arguments, ExecutionContext& run, std::u16string& value,
                               ResolveOptions options);
// The value of name at the current loop position (an empty name: command's expression),
// written into value unless inPlace leaves it where it is stored.
EvaluatedOperand EvaluateOperand(const PatternElement& command, const std::u16string& name, int& cache,
                                 ExecutionContext& run, std::u16string& value, EvaluateOptions options = {});
// value stored in variable: a list member at its loop's element, or outside every loop
// in the list's first element (appended to an empty list).
bool SetVariableValue(CRunningBody& body, CVariable& variable, LoopStack& loops, const std::u16string& value);
// The same with a value the caller gives up: a variable outside lists keeps it uncopied.
bool SetVariableValue(CRunningBody& body, CVariable& variable, LoopStack& loops, std::u16string&& value);
// A placeholder writes its variable's or expression's value into the output.
bool ExecuteIdentifierPlaceholder(int index, ExecutionContext& run);
bool ExecuteExpressionPlaceholder(int index, ExecutionContext& run);

} // namespace zop
