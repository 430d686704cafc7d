// IF blocks: the condition of a block prepared from its command, then evaluated.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <vector>

namespace zop {

class CPatternSchemaCondition;

// The condition of the IF at begin, from its command and the current loops.
bool PrepareIfCondition(int begin, CPatternSchemaCondition& condition, ExecutionContext& run);
// The prepared condition of the IF at begin: condition_true, _false or _error.
ConditionResult EvaluateCondition(int begin, CPatternSchemaCondition& condition, ExecutionContext& run);
// Whether the variable name holds a value (a BOOL: whether it is TRUE), negated as asked.
ConditionResult EvaluateIdentifierNotEmpty(const PatternElement& command, Negation negation, ExecutionContext& run,
                                           const std::u16string& name);
// Whether the call of macroName with arguments gives a text (FILE: an existing path).
ConditionResult EvaluateMacroTerm(const PatternElement& command, Negation negation,
                                  std::vector<PatternOperand> arguments, ExecutionContext& run,
                                  const std::u16string& macroName);

} // namespace zop
