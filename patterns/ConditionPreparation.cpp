// Binding an IF block to its condition before it runs, and the condition terms that need
// the interpreter's operand resolution.
#include "patterns/ConditionPreparation.h"

#include "patterns/ArchiveMembers.h"
#include "patterns/ArgumentBinding.h"
#include "patterns/CommandKind.h"
#include "patterns/Expressions.h"
#include "patterns/LoopPreparation.h"
#include "patterns/MacroCalls.h"
#include "patterns/OperandEvaluation.h"
#include "patterns/PatternSchema.h"
#include "patterns/PatternSchemaCondition.h"
#include "patterns/RunningBody.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"

#include <utility>

namespace zop {
namespace {

// The placeholder and macro terms of a condition, run by the body that owns it.
class RunConditionOperands final : public CConditionOperands {
public:
  explicit RunConditionOperands(ExecutionContext& run) : run_(run) {}
  ConditionResult EvaluatePlaceholderCondition(const CPatternSchemaCondition& condition,
                                               const PatternElement& command) override {
    return EvaluateIdentifierNotEmpty(command, condition.negation, run_, condition.placeholderText);
  }
  ConditionResult EvaluateMacroCondition(const CPatternSchemaCondition& condition,
                                         const PatternElement& command) override {
    return EvaluateMacroTerm(command, condition.negation, condition.macroArguments, run_,
                                     condition.macroText);
  }

private:
  ExecutionContext& run_;
};

// "IF a op b": the left operand's value (a literal as written) and the right side's
// expression, with their kinds.
bool PrepareComparison(const PatternElement& command, CPatternSchemaCondition& condition, ExecutionContext& run) {
  VariableKind kind = command.leftConstantKind;
  condition.leftValue = command.leftOperandName;
  if (kind == VariableKind::Unknown) {
    const EvaluatedOperand left = EvaluateOperand(command, command.leftOperandName,
                                                  CacheCell(run, command.leftOperandCache), run, condition.leftValue);
    if (!left)
      return false;
    kind = left.kind;
  }
  const ResolvedOperand right = EvaluateExpression(command, run, condition.rightValue, {.rightSide = true});
  if (!right)
    return false;
  condition.leftKind = kind;
  condition.rightKind = right.kind;
  condition.form = command.conditionKind;
  condition.op = command.operatorKind;
  return true;
}

// The list a lone condition operand asks about: a list, or an instance whose root is a
// list of no content kind or of a TYPE. Null for anything else.
CVariableZOPCategoryList* ConditionList(CVariable& variable) {
  if (CVariableZOPCategoryList* list = AsCategoryList(&variable))
    return list;
  if (variable.GetKind() != VariableKind::TypeInstance)
    return nullptr;
  CVariableZOPCategoryList* root = InstanceRootList(variable);
  const VariableKind sub = root ? root->GetDeclaredKind() : VariableKind::Unknown;
  return root && (sub == VariableKind::Unknown || sub == VariableKind::Type) ? root : nullptr;
}

// "IF name": a list is true when it has elements, anything else when its value is not
// empty.
bool PrepareIdentifierCondition(const PatternElement& command, CPatternSchemaCondition& condition,
                                ExecutionContext& run) {
  CRunningBody& body = run.body;
  std::u16string name = command.conditionOperandText;
  CVariable* variable = nullptr;
  if (!body.ResolveVariable(name, CacheCell(run, command.conditionOperandCache), variable))
    return false;
  CVariableZOPCategoryList* list = ConditionList(*variable);
  if (!list) {
    condition.placeholderOperand = ConditionForm::cmd_with_condition_operand_placeholder_identifier;
    condition.form = ConditionForm::cmd_condition_placeholder_identifier_is_empty;
    condition.placeholderText = command.conditionOperandText;
    return true;
  }
  // A nested list counts its elements under the current element of a loop over its
  // enclosing list; without such a loop it is used outside its loop, as in ALL.
  std::int32_t index = 0;
  if (CVariableZOPCategoryList* enclosing = list->GetEnclosingList();
      enclosing && !enclosing->FindLoopPositionByList(run.loops, index)) {
    body.ReportListOutsideLoop(list->GetName(), enclosing->GetName());
    return false;
  }
  condition.listOperand = ConditionForm::cmd_with_condition_operand_list;
  condition.form = ConditionForm::cmd_condition_list_is_not_empty;
  condition.list = list;
  return true;
}

} // namespace

bool PrepareIfCondition(int begin, CPatternSchemaCondition& condition, ExecutionContext& run) {
  const PatternElement& command = run.program.GetCommands()[begin];
  condition = CPatternSchemaCondition();
  condition.loops = run.loops;
  condition.runningLoops = &run.loops;
  condition.run = &run;
  condition.macroText = command.macroName;
  condition.macroArguments = command.arguments;
  condition.negation = command.negation;

  switch (command.command) {
  case CommandKind::cmd_with_condition_operand1_operand2: return PrepareComparison(command, condition, run);
  case CommandKind::cmd_with_condition_operand_macro:
    condition.macroOperand = ConditionForm::cmd_with_condition_operand_macro;
    condition.form = ConditionForm::cmd_condition_macro_return_is_not_empty;
    condition.placeholderText = command.conditionOperandText;
    return true;
  case CommandKind::cmd_with_condition_operand_identifier: return PrepareIdentifierCondition(command, condition, run);
  default: return false;
  }
}

ConditionResult EvaluateCondition(int begin, CPatternSchemaCondition& condition, ExecutionContext& run) {
  RunConditionOperands operands(run);
  condition.operands = &operands;
  const ConditionResult result = condition.Evaluate(run.program.GetCommands()[begin]);
  condition.operands = nullptr;
  return result;
}

ConditionResult EvaluateIdentifierNotEmpty(const PatternElement& command, Negation negation, ExecutionContext& run,
                                           const std::u16string& name) {
  std::u16string computed;
  // The evaluation reports every failure: a missing or ambiguous name, a list member
  // outside its loop. The value is read where it is kept when it needs no copy.
  const EvaluatedOperand operand =
      EvaluateOperand(command, name, CacheCell(run, command.conditionOperandCache), run, computed, {.inPlace = true});
  if (!operand)
    return ConditionResult::condition_error;
  bool truth = !operand.value.empty();
  if (operand.kind == VariableKind::Bool)
    truth = operand.value == u"TRUE";
  if (negation == Negation::cmd_condition_negation_yes)
    truth = !truth;
  return truth ? ConditionResult::condition_true : ConditionResult::condition_false;
}

ConditionResult EvaluateMacroTerm(const PatternElement& command, Negation negation,
                                  std::vector<PatternOperand> arguments, ExecutionContext& run,
                                  const std::u16string& macroName) {
  if (!BindActualArguments(command, arguments, run, false))
    return ConditionResult::condition_error;
  std::u16string text;
  const ResolvedOperand macro = ResolveOperand(command, macroName, CacheCell(run, command.macroCache),
                                               std::move(arguments), run, text, {.rightSide = true});
  if (!macro)
    return ConditionResult::condition_error;
  // FILE yields a path: it counts only when something exists there (a member, for an
  // archive).
  const CVariable* variable = macro.variable;
  if (variable && variable->GetKind() == VariableKind::Static && variable->GetName() == u"FILE" &&
      !FileOperandExists(run.body, *variable, macro.receiver, text))
    text.clear();
  bool truth = !text.empty();
  if (negation == Negation::cmd_condition_negation_yes)
    truth = !truth;
  return truth ? ConditionResult::condition_true : ConditionResult::condition_false;
}

} // namespace zop
