// Assignments: both sides resolved, the rules on const parameters and casts, the file
// forms, the structural forms, and the operator for everything else.
#include "patterns/Assignments.h"

#include "patterns/CommandKind.h"
#include "patterns/Declarations.h"
#include "patterns/Expressions.h"
#include "patterns/FileOperands.h"
#include "patterns/OperandEvaluation.h"
#include "patterns/OperatorEvaluation.h"
#include "patterns/PatternSchema.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"

#include <cwctype>

namespace zop {
namespace {

constexpr VariableKind kInstance = VariableKind::TypeInstance;

// The LIST a variable stands for: itself, or the first entry of its instance.
CVariableZOPCategoryList* GetListOfVariable(CVariable* variable) {
  if (!variable)
    return nullptr;
  if (CVariableZOPCategoryList* list = AsCategoryList(variable))
    return list;
  if (variable->GetKind() != VariableKind::TypeInstance)
    return nullptr;
  auto* schema = dynamic_cast<CTypeSchema*>(variable->GetTypeSchema());
  if (!schema || schema->GetInstanceEntries().empty())
    return nullptr;
  CVariableZOPCategoryList* list = AsCategoryList(schema->GetInstanceEntries().front().variable);
  if (list)
    list->SetDeclaredKind(variable->GetDeclaredKind());
  return list;
}

bool IsTextKind(VariableKind kind) {
  return kind == VariableKind::Stream || kind == VariableKind::String || kind == VariableKind::Identifier ||
         kind == VariableKind::WhiteSpaces || kind == VariableKind::ConstantString;
}

// "%d" would read a number at the start of text.
bool StartsWithInteger(const std::wstring& text) {
  std::size_t i = 0;
  while (i < text.size() && std::iswspace(text[i]))
    ++i;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
    ++i;
  return i < text.size() && std::iswdigit(text[i]);
}

// The parameter of the running call that left is, or whose instance left belongs to,
// when it was passed without '&'; null otherwise.
const MacroParameter* ConstParameterOf(const CVariable& left, const CallStack& calls) {
  if (calls.empty())
    return nullptr;
  for (const MacroParameter& parameter : calls.back().parameters) {
    if (parameter.changeableReference)
      continue;
    const auto* instance = left.IsDeclared() ? dynamic_cast<CVREntity*>(left.GetTypeSchema()) : nullptr;
    if (parameter.name == left.GetName() || (instance && instance->GetInstanceName() == parameter.name))
      return &parameter;
  }
  return nullptr;
}

} // namespace

void ReportConstParameterAssigned(CPatternSchema& schema, const std::wstring& name) {
  MessageLocation location = schema.GetSourceLocation();
  location.name = name;
  CMessage message(schema.Twin(msg::ERR_DECL_SCRIPT_PARAM_10), location);
  message.Report();
}

// The command is read, never written: the variables its sides resolve to are the run's.
bool ExecuteDeclareAndAssign(int index, ExecutionContext& run) {
  CPatternSchema& schema = run.schema;
  const PatternElement& command = schema.GetCommands()[index];
  if (command.declaredListKind != VariableKind::Unknown) {
    // Lists of a declared type come with the list built-ins.
    schema.ReportMissingImplementation(command.commandText);
    return false;
  }
  CVariable* variable =
      DeclareTypedVariable(CacheCell(run, command.leftOperandCache), CacheCell(run, command.declaredTypeCache),
                           command.declaredListKind, true, false, run, command.leftOperandName,
                           command.declaredTypeText);
  if (!variable)
    return false;
  run.resolved.left = variable;
  return ExecuteAssignment(command, command.operatorKind, run);
}

bool ExecuteAssignCommand(int index, ExecutionContext& run) {
  CPatternSchema& schema = run.schema;
  return ExecuteAssignment(schema.GetCommands()[index], schema.GetCommands()[index].operatorKind, run);
}

bool ExecuteAssignment(const PatternElement& command, Operator op, ExecutionContext& run) {
  CPatternSchema& schema = run.schema;
  if (command.macroOperand || command.macroCallForm)
    schema.WriteTextLine(command.commandText, ToInt(command.command));

  // The left side: a variable, or the value of a method such as FILE.
  std::wstring leftName = command.leftOperandName;
  CVariable* left = nullptr;
  std::wstring leftText;
  std::vector<std::wstring> leftList;
  VariableKind leftKind = VariableKind::Unknown;
  std::vector<PatternOperand> leftOperands = command.leftOperands;
  if (!ResolveOperand(command, leftName, CacheCell(run, command.leftOperandCache), false, left, leftOperands, run,
                      leftText, leftList, leftKind, false))
    return false;
  run.resolved.left = left;
  // References, not copies: an assignment in a loop runs once per element.
  const std::wstring& leftKindName = left->GetKindName();
  const std::wstring& leftLabel = left->GetItemLabel();
  const std::wstring& castName = left->GetKind() == VariableKind::Static ? left->GetName() : leftKindName;
  CVariableZOPCategoryList* leftListVariable = GetListOfVariable(left);

  if (ConstParameterOf(*left, run.calls)) {
    ReportConstParameterAssigned(schema, left->GetName());
    return false;
  }

  const std::wstring& cast = command.castTypeText;
  const bool castMatches = !cast.empty() && (cast == castName || cast == L"ZOP:" + castName);
  if (!cast.empty() && !castMatches) {
    MessageLocation location = schema.GetSourceLocation();
    location.type = castName;
    location.secondType = cast;
    CMessage message(schema.Twin(msg::ERR_DECL_SCRIPT_VAR_8), location);
    message.Report();
    return false;
  }

  // The right side.
  std::wstring value;
  std::vector<std::wstring> valueList;
  VariableKind rightKind = VariableKind::Unknown;
  bool rightOwn = false;
  run.resolved.rightKind = command.rightConstantKind;
  if (!EvaluateExpression(command, true, run.resolved.right, run, value, valueList, rightKind,
                          leftListVariable != nullptr, &rightOwn))
    return false;
  CVariable* right = run.resolved.right;
  // A lone variable on the right is read in place: a large stream is never copied here.
  const std::wstring& rightValue = rightOwn && right ? right->GetValue() : value;
  bool constant = rightKind != VariableKind::List && rightKind != kInstance && rightKind != VariableKind::Type;
  bool macroValue = false;
  if (right && (right->GetKind() == VariableKind::Pattern || right->GetKind() == VariableKind::Static) &&
      (rightKind == VariableKind::Pattern || rightKind == VariableKind::Static)) {
    macroValue = true;
    run.resolved.rightKind = VariableKind::Stream;
  }
  if (right && !right->GetItemLabel().empty() && !constant)
    rightKind = kInstance;
  static const std::wstring kNone;
  const std::wstring& rightKindName = right ? right->GetKindName() : kNone;
  const std::wstring& rightLabel = right ? right->GetItemLabel() : kNone;
  CVariableZOPCategoryList* rightListVariable = GetListOfVariable(right);

  FileOperandInputs in;
  in.leftVariable = left;
  in.leftKind = left->GetKind();
  in.leftContentKind = left->GetDeclaredKind();
  in.leftList = leftListVariable;
  in.leftText = leftText;
  in.op = op;
  in.rightVariable = right;
  in.rightKind = macroValue && right ? right->GetKind() : rightKind;
  in.rightContentKind = right ? right->GetDeclaredKind() : VariableKind::Unknown;
  if (right && right->GetParent() && rightKind != kInstance)
    in.rightContentKind = right->GetKind();
  in.rightList = rightListVariable;
  in.rightValue = &rightValue;
  // A file takes any text: a constant string or a computed expression goes to FILE as
  // an unnamed stream holding the value (not as the first operand's own text).
  const bool fileOnLeft = left->GetKind() == VariableKind::Static && left->GetName() == L"FILE";
  const bool computed = command.expressionTerms.size() > 1 || rightKind == VariableKind::ConstantString;
  if (fileOnLeft && computed && !macroValue && IsTextKind(rightKind)) {
    in.rightKind = VariableKind::Stream;
    in.rightVariable = nullptr;
    in.rightContentKind = VariableKind::Unknown;
  }
  bool handled = false;
  const bool fileResult = ExecuteFileOperand(command, in, run, handled);
  if (handled)
    return fileResult;

  const VariableKind leftK = left->GetKind();
  if (op == Operator::cmd_operator_assign) {
    CVariableZOPCategoryList* leftEnclosing = left->GetParent();
    CVariableZOPCategoryList* rightEnclosing = right ? right->GetParent() : nullptr;
    if (leftEnclosing) {
      std::int32_t index = 0;
      if (CPatternSchemaLoop* loop = leftEnclosing->FindLoopPositionByList(run.loops, index))
        if (loop->secondList == leftEnclosing)
          leftEnclosing->SetChangedRecursive(true);
    }
    auto labelsMatch = [](const std::wstring& a, const std::wstring& b) { return !a.empty() && a == b; };
    auto missing = [&](const wchar_t* form) {
      schema.ReportMissingImplementation(command.commandText + form);
      return false;
    };
    if ((leftListVariable && rightListVariable) || (leftListVariable && !rightListVariable && rightKind == kInstance) ||
        (!leftListVariable && rightListVariable && leftK == kInstance))
      return missing(L""); // list copies come with the list built-ins
    if (leftK == kInstance && rightKind == kInstance && !rightEnclosing)
      return schema.GetVariables().AssignInstanceMembers(*left, *right, &run.loops);
    if (rightEnclosing && !leftEnclosing &&
        ((leftK == kInstance && leftKindName == rightLabel) || labelsMatch(leftLabel, rightLabel)))
      return missing(L"");
    if (leftEnclosing && !rightEnclosing &&
        ((rightKind == kInstance && rightKindName == leftLabel) || labelsMatch(rightLabel, leftLabel)))
      return missing(L"(AssignListRecordSubtypeEqualInstanceRecordSubtype)");
    if (leftEnclosing && rightEnclosing &&
        ((leftK == kInstance && rightKind == kInstance && leftKindName == rightLabel && rightKindName == leftLabel) ||
         labelsMatch(leftLabel, rightLabel)))
      return missing(L"(AssignListRecordSubtypeEqualListRecordSubtype)");
    if ((leftK == kInstance && leftKindName == rightLabel && right) ||
        (right && leftLabel == rightKindName && rightKind == kInstance))
      return schema.GetVariables().AssignInstanceMembers(*left, *right, &run.loops);
    if (leftListVariable && !rightListVariable && rightKind == VariableKind::Static && !valueList.empty())
      return missing(L"");
  }

  // STREAM += text appends in place: the accumulated text is never copied.
  if (op == Operator::cmd_operator_plus && left->GetKind() == VariableKind::Stream &&
      !left->GetParent() && cast.empty()) {
    left->AppendValue(rightValue);
    return true;
  }

  std::wstring leftValue;
  std::vector<std::wstring> unused;
  VariableKind leftValueKind = VariableKind::Unknown;
  int leftCache = -1;
  const bool createElement = op >= Operator::cmd_operator_assign &&
                             op <= Operator::cmd_operator_and;
  PatternElement leftCommand;
  if (!EvaluateOperand(leftCommand, left->GetName(), leftCache, leftValue, unused, leftValueKind, run, createElement,
                       false, false))
    return false;
  VariableKind operationKind = constant ? rightKind : run.resolved.rightKind;
  if (macroValue)
    operationKind = VariableKind::Stream;
  if (!cast.empty() && castMatches && (castName == L"INTEGER" || castName == L"ZOP::INTEGER") &&
      StartsWithInteger(rightValue))
    operationKind = VariableKind::Integer;
  std::wstring result;
  bool truth = false;
  if (!EvaluateBinaryOperator(schema, leftValue, leftValueKind, op, rightValue, operationKind, result,
                              truth))
    return false;
  return SetVariableValue(schema, *left, run.loops, result);
}

} // namespace zop
