// CPatternSchemaCondition: the condition of a BEGIN IF ... END block. The interpreter
// fills it from the IF command and asks for a result; which operand forms are set
// chooses the evaluation. The list and comparison conditions are evaluated here; the
// placeholder and macro conditions need the interpreter's operand resolution and go to
// the CConditionOperands that the interpreter provides.
#pragma once

#include "patterns/CommandKind.h"
#include "patterns/PatternOperand.h"
#include "variables/LoopStack.h"
#include "variables/VariableKind.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zop {

class CPatternSchemaCondition;
struct ExecutionContext;
class CVariableZOPCategoryList;
struct PatternElement;

// The condition evaluations that resolve operands: each returns condition_true,
// condition_false or condition_error, already negated.
class CConditionOperands {
public:
  virtual ~CConditionOperands() = default;
  // Forms 36 and 37: the value of the condition's placeholder text is (not) empty.
  virtual ConditionResult EvaluatePlaceholderCondition(const CPatternSchemaCondition& condition,
                                                       const PatternElement& command) = 0;
  // Form 39: the macro called with the condition's arguments returns a non-empty text.
  virtual ConditionResult EvaluateMacroCondition(const CPatternSchemaCondition& condition,
                                                 const PatternElement& command) = 0;
};

class CPatternSchemaCondition {
public:
  // Chooses the evaluation by the three operand forms: the macro operand first, then a
  // placeholder operand alone, then a list operand alone (form 35 only), else the
  // comparison (form 40 only). Any other combination gives condition_error.
  ConditionResult Evaluate(const PatternElement& command);

  // Form 35: the list holds an element; a nested list counts its elements under the
  // enclosing loop's current element (condition_error when no loop walks that list).
  ConditionResult EvaluateListCondition() const;
  // Form 40: operand 1 operator operand 2 through the run's binary operator;
  // condition_error when the operator fails or there is no run.
  ConditionResult EvaluateComparisonCondition() const;
  // Applies the negation to a truth value.
  ConditionResult Result(bool value) const;

  // A copy of the running loops, for the evaluations.
  LoopStack loops;
  ExecutionContext* run = nullptr;           // not owned; the run the condition belongs to
  CConditionOperands* operands = nullptr;    // not owned; the placeholder and macro forms
  const LoopStack* runningLoops = nullptr;   // set for list and placeholder conditions
  ConditionForm listOperand = ConditionForm::None;        // or cmd_with_condition_operand_list
  ConditionForm placeholderOperand = ConditionForm::None; // or ..._placeholder_identifier
  ConditionForm macroOperand = ConditionForm::None;       // or cmd_with_condition_operand_macro
  std::u16string macroText;
  std::vector<PatternOperand> macroArguments;
  ConditionForm form = ConditionForm::None; // 35 to 40
  Operator op = Operator::None;             // for a comparison
  std::u16string placeholderText;
  CVariableZOPCategoryList* list = nullptr; // not owned
  // Form 40: the values of the two sides of the comparison, and their kinds.
  std::u16string leftValue;
  VariableKind leftKind = VariableKind::Unknown;
  std::u16string rightValue;
  VariableKind rightKind = VariableKind::Unknown;
  Negation negation = Negation::condition_negation_no;
};

} // namespace zop
