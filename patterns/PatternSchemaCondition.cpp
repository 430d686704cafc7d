#include "patterns/PatternSchemaCondition.h"

#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"

namespace zop {
namespace {

constexpr std::int32_t Kind(CommandKind kind) { return static_cast<std::int32_t>(kind); }

} // namespace

std::int32_t CPatternSchemaCondition::Result(bool value) const {
  if (negation == Kind(CommandKind::cmd_condition_negation_yes))
    value = !value;
  return Kind(value ? CommandKind::condition_true : CommandKind::condition_false);
}

std::int32_t CPatternSchemaCondition::Evaluate(const PatternElement& command) {
  const std::int32_t error = Kind(CommandKind::condition_error);
  if (macroOperand != 0)
    return operands ? operands->EvaluateMacroCondition(*this, command) : error;
  if (placeholderOperand != 0 && listOperand == 0)
    return operands ? operands->EvaluatePlaceholderCondition(*this, command) : error;
  if (listOperand != 0 && placeholderOperand == 0)
    return form == Kind(CommandKind::cmd_condition_list_is_not_empty) ? EvaluateListCondition() : error;
  return form == Kind(CommandKind::cmd_condition_operand1_operator_operand2) ? EvaluateComparisonCondition()
                                                                             : error;
}

std::int32_t CPatternSchemaCondition::EvaluateListCondition() const {
  if (!list)
    return Kind(CommandKind::condition_error);
  if (!list->GetEnclosingList())
    return Result(!list->GetElements().empty());
  // Only the elements under the enclosing loop's current element count. Without such
  // a loop the result is an error without a message.
  std::int32_t index = 0;
  const CPatternSchemaLoop* enclosing = list->GetEnclosingList()->FindLoopPositionByList(loops, index);
  PositionPath parent;
  ElementRecord parentRecord;
  if (!enclosing || !enclosing->GetPositionForList(list->GetEnclosingList(), parent, parentRecord))
    return Kind(CommandKind::condition_error);
  PositionPath position;
  ElementRecord record;
  return Result(!list->GetFirstChildElement(parent, position, record));
}

std::int32_t CPatternSchemaCondition::EvaluateComparisonCondition() const {
  if (!owner)
    return Kind(CommandKind::condition_error);
  std::wstring result;
  bool truth = false;
  if (!owner->EvaluateBinaryOperator(firstText, firstKind, op, secondText, secondKind, result, truth))
    return Kind(CommandKind::condition_error);
  return Result(truth);
}

} // namespace zop
