// Names to values: resolving an operand, evaluating a variable at the current loop
// position, storing a value, and the placeholders that write a variable into the output.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <vector>

namespace zop {

class CPatternSchema;
class CVariable;

// Operands and values.
// With ownValue given, a plain variable's value is not copied into value: ownValue is
// set and the caller reads the variable's own text.
bool ResolveOperand(const PatternElement& command, std::wstring& name, int& cache, bool rightSide, CVariable*& variable,
                    std::vector<PatternOperand>& arguments, ExecutionContext& run, std::wstring& value,
                    std::vector<std::wstring>& valueList, VariableKind& kind, bool acceptInstanceElement,
                    bool* ownValue = nullptr);

bool EvaluateOperand(const PatternElement& command, std::wstring name, int& cache, std::wstring& value,
                     std::vector<std::wstring>& valueList, VariableKind& kind, ExecutionContext& run,
                     bool createElement, bool acceptInstanceElement, bool adoptContentKind);

bool SetVariableValue(CPatternSchema& schema, CVariable& variable, LoopStack& loops, const std::wstring& value);

bool ExecuteIdentifierPlaceholder(int index, ExecutionContext& run);

bool ExecuteExpressionPlaceholder(int index, ExecutionContext& run);

} // namespace zop
