/*
 * Decides whether an IF block applies. Evaluate picks one path from the operand forms that are set
 * and hands the command on only to the CConditionOperands paths; the list and comparison
 * conditions work from the fields alone. Those two send their truth value through Result, while
 * errors return directly, so negation cannot turn an error into condition_true.
 */
#include "patterns/PatternSchemaCondition.h"

#include "patterns/CommandKind.h"
#include "patterns/OperatorEvaluation.h"
#include "patterns/PatternSchema.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"

namespace zop {

ConditionResult CPatternSchemaCondition::Result(bool value) const {
  if (negation == Negation::cmd_condition_negation_yes)
    value = !value;
  return value ? ConditionResult::condition_true : ConditionResult::condition_false;
}

ConditionResult CPatternSchemaCondition::Evaluate(const PatternElement& command) {
  const ConditionResult error = ConditionResult::condition_error;
  // Tested first, so a macro operand wins even when other operand forms are set.
  if (macroOperand != ConditionForm::None)
    return operands ? operands->EvaluateMacroCondition(*this, command) : error;
  if (placeholderOperand != ConditionForm::None && listOperand == ConditionForm::None)
    return operands ? operands->EvaluatePlaceholderCondition(*this, command) : error;
  if (listOperand != ConditionForm::None && placeholderOperand == ConditionForm::None)
    return form == ConditionForm::cmd_condition_list_is_not_empty ? EvaluateListCondition() : error;
  return form == ConditionForm::cmd_condition_operand1_operator_operand2 ? EvaluateComparisonCondition() : error;
}

ConditionResult CPatternSchemaCondition::EvaluateListCondition() const {
  if (!list)
    return ConditionResult::condition_error;
  if (!list->GetEnclosingList())
    return Result(!list->GetElements().empty());
  // Only the elements under the enclosing loop's current element count. Without such
  // a loop the result is an error without a message.
  std::int32_t index = 0;
  // The position of the loop over the enclosing list selects the parent whose children are
  // examined.
  const CPatternSchemaLoop* enclosing = list->GetEnclosingList()->FindLoopPositionByList(loops, index);
  const PositionPath* parent = enclosing ? enclosing->PositionFor(list->GetEnclosingList()) : nullptr;
  if (!parent)
    return ConditionResult::condition_error;
  PositionPath position;
  PinnedRecord record;
  // A false return counts as a child found, hence the inversion before any negation.
  return Result(!list->GetFirstChildElement(*parent, position, record));
}

ConditionResult CPatternSchemaCondition::EvaluateComparisonCondition() const {
  if (!run)
    return ConditionResult::condition_error;
  std::u16string result;
  const OperatorResult compared =
      EvaluateBinaryOperator(*run, leftValue, leftKind, op, rightValue, rightKind, result);
  // truth is read only after the operator succeeded; the text in result goes unused.
  if (!compared)
    return ConditionResult::condition_error;
  return Result(compared.truth);
}

} // namespace zop
