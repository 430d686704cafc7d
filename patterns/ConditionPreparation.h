// IF blocks: the condition of a block prepared from its command, then evaluated.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <vector>

namespace zop {

class CPatternSchemaCondition;

// Conditions.
bool PrepareIfCondition(int begin, CPatternSchemaCondition& condition, ExecutionContext& run);

// The prepared condition of the IF at begin: condition_true, _false or _error.
ConditionResult EvaluateCondition(int begin, CPatternSchemaCondition& condition, ExecutionContext& run);

ConditionResult EvaluateIdentifierNotEmpty(const PatternElement& command, Negation negation, ExecutionContext& run,
                                           const std::wstring& name);

ConditionResult EvaluateMacroTerm(const PatternElement& command, Negation negation,
                                  std::vector<PatternOperand> arguments, ExecutionContext& run,
                                  const std::wstring& macroName);

} // namespace zop
