// Assignments: both sides resolved, the rules on const parameters and casts, the file
// forms, the structural forms, and the operator for everything else.
#include "patterns/Assignments.h"

#include "foundation/Text16.h"
#include "patterns/CommandKind.h"
#include "patterns/Expressions.h"
#include "patterns/FileOperands.h"
#include "patterns/OperandEvaluation.h"
#include "patterns/OperatorEvaluation.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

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
bool StartsWithInteger(const std::u16string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i]))
    ++i;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
    ++i;
  return i < text.size() && IsCDigit(text[i]);
}

// A TYPE, PATTERN, SCRIPT or type instance that takes a stream's text parses it.
bool LoadsFromStream(const CVariable& left, VariableKind rightKind) {
  const VariableKind kind = left.GetKind();
  const bool loads = kind == VariableKind::Type || kind == VariableKind::Pattern || kind == VariableKind::Script ||
                     kind == VariableKind::TypeInstance;
  return loads && rightKind == VariableKind::Stream && left.GetDeclaredKind() != VariableKind::Stream;
}

// The left side: a variable, or the value of a method such as FILE. References, not
// copies: an assignment in a loop runs once per element.
struct LeftSide {
  CVariable* variable = nullptr;
  std::u16string text; // what a method gave back, such as FILE's path
  std::u16string_view receiver; // what a method ran on (the directory of FILE)
  CVariableZOPCategoryList* list = nullptr;
  // The name a cast must give: a built-in's own name, else the kind's.
  const std::u16string* castName = nullptr;
  bool castMatches = false;
};

// The right side's value, read in place where it is a lone variable's own text, else
// computed in room the run keeps for it.
struct RightSide {
  explicit RightSide(ExecutionContext& run) : value(run) {}

  CVariable* variable = nullptr;
  std::u16string_view receiver; // what a method ran on (the directory of FILE)
  ScratchText value;
  const std::u16string* ownValue = nullptr; // a large stream is never copied here
  std::vector<std::u16string> valueList;
  VariableKind kind = VariableKind::Unknown;
  CVariableZOPCategoryList* list = nullptr;
  bool constant = false;
  bool macroValue = false; // the value a pattern or built-in gave back

  const std::u16string& Value() const { return ownValue ? *ownValue : *value; }
};

// The left side resolved, checked against const parameters and the command's cast.
bool ResolveLeftSide(const PatternElement& command, ExecutionContext& run, LeftSide& left) {
  CRunningBody& body = run.body;
  // The call binds its own copy of the arguments; most left sides have none. A left side
  // is found, not run; a method such as FILE runs all the same.
  const ResolvedOperand resolved = ResolveOperand(command, command.leftOperandName,
                                                  CacheCell(run, command.leftOperandCache), command.leftOperands, run,
                                                  left.text, {.rightSide = false});
  if (!resolved)
    return false;
  left.variable = resolved.variable;
  left.receiver = resolved.receiver;
  CVariable& variable = *left.variable;
  run.resolved.left = &variable;
  left.list = GetListOfVariable(&variable);
  left.castName = variable.GetKind() == VariableKind::Static ? &variable.GetName() : &variable.GetKindName();
  if (!run.calls.empty() && ConstParameterOf(variable, run.calls.back())) {
    ReportConstParameterAssigned(body, variable.GetName());
    return false;
  }
  const std::u16string& cast = command.castTypeText;
  left.castMatches = !cast.empty() && (cast == *left.castName || cast == u"ZOP:" + *left.castName);
  if (!cast.empty() && !left.castMatches) {
    MessageLocation location = body.GetSourceLocation();
    location.type = *left.castName;
    location.secondType = cast;
    CMessage message(body.Twin(msg::ERR_DECL_SCRIPT_VAR_8), location);
    message.Report();
    return false;
  }
  return true;
}

bool EvaluateRightSide(const PatternElement& command, ExecutionContext& run, bool leftIsList, RightSide& right) {
  run.resolved.rightKind = command.rightConstantKind;
  ResolvedOperand resolved = EvaluateExpression(
      command, run, *right.value, {.rightSide = true, .acceptInstanceElement = leftIsList, .ownValue = true});
  run.resolved.right = resolved.variable;
  if (!resolved)
    return false;
  right.variable = resolved.variable;
  right.receiver = resolved.receiver;
  right.valueList = std::move(resolved.list);
  right.kind = resolved.kind;
  CVariable* variable = right.variable;
  if (resolved.ownValue && variable)
    right.ownValue = &variable->GetValue();
  right.constant = right.kind != VariableKind::List && right.kind != kInstance && right.kind != VariableKind::Type;
  if (variable && (variable->GetKind() == VariableKind::Pattern || variable->GetKind() == VariableKind::Static) &&
      (right.kind == VariableKind::Pattern || right.kind == VariableKind::Static)) {
    right.macroValue = true;
    run.resolved.rightKind = VariableKind::Stream;
  }
  if (variable && !variable->GetItemLabel().empty() && !right.constant)
    right.kind = kInstance;
  right.list = GetListOfVariable(variable);
  return true;
}

FileOperandInputs MakeFileOperandInputs(const PatternElement& command, Operator op, const LeftSide& left,
                                        const RightSide& right) {
  CVariable& target = *left.variable;
  CVariable* source = right.variable;
  FileOperandInputs in;
  in.leftVariable = &target;
  in.leftKind = target.GetKind();
  in.leftContentKind = target.GetDeclaredKind();
  in.leftList = left.list;
  in.leftText = left.text;
  in.leftReceiver = left.receiver;
  // FILE of a directory of several folders names the file in each of them, joined with
  // ';': a write goes to the first.
  if (target.GetKind() == VariableKind::Static && target.GetName() == u"FILE")
    in.leftText.resize(std::min(in.leftText.size(), in.leftText.find(u';')));
  in.op = op;
  in.rightVariable = source;
  in.rightReceiver = right.receiver;
  in.rightKind = right.macroValue && source ? source->GetKind() : right.kind;
  in.rightContentKind = source ? source->GetDeclaredKind() : VariableKind::Unknown;
  if (source && source->GetParent() && right.kind != kInstance)
    in.rightContentKind = source->GetKind();
  in.rightList = right.list;
  in.rightValue = &right.Value();
  // A file takes any text: a constant string or a computed expression goes to FILE as
  // an unnamed stream holding the value (not as the first operand's own text).
  const bool fileOnLeft = target.GetKind() == VariableKind::Static && target.GetName() == u"FILE";
  const bool computed = command.expressionTerms.size() > 1 || right.kind == VariableKind::ConstantString;
  if (fileOnLeft && computed && !right.macroValue && IsTextKind(right.kind)) {
    in.rightKind = VariableKind::Stream;
    in.rightVariable = nullptr;
    in.rightContentKind = VariableKind::Unknown;
  }
  return in;
}

// The texts as the list's new elements, one per text in every member. Refused while a
// loop walks the list.
bool AssignTextsToList(CVariableZOPCategoryList& list, const std::vector<std::u16string>& texts,
                       ExecutionContext& run) {
  std::int32_t index = 0;
  if (list.FindLoopPositionByList(run.loops, index)) {
    ReportPatternExecError309(&run.body);
    return false;
  }
  CVariableZOPCategoryList fresh;
  fresh.CreateValue();
  fresh.CopyMembers(list);
  for (const std::u16string& text : texts)
    fresh.AppendElementFromMembers(false, text);
  const bool assigned = list.AssignList(fresh, &run.loops);
  fresh.ReleaseValue();
  return assigned;
}

// "=" between lists, instances and list records: the members assigned pairwise, or the
// forms still to come reported. Empty when the sides are plain values.
std::optional<bool> AssignStructure(const PatternElement& command, const LeftSide& left, const RightSide& right,
                                    ExecutionContext& run) {
  CRunningBody& body = run.body;
  CVariable& target = *left.variable;
  CVariable* source = right.variable;
  static const std::u16string kNone;
  const std::u16string& leftKindName = target.GetKindName();
  const std::u16string& leftLabel = target.GetItemLabel();
  const std::u16string& rightKindName = source ? source->GetKindName() : kNone;
  const std::u16string& rightLabel = source ? source->GetItemLabel() : kNone;
  const VariableKind leftKind = target.GetKind();
  const VariableKind rightKind = right.kind;
  CVariableZOPCategoryList* leftEnclosing = target.GetParent();
  CVariableZOPCategoryList* rightEnclosing = source ? source->GetParent() : nullptr;
  if (leftEnclosing) {
    std::int32_t index = 0;
    if (CPatternSchemaLoop* loop = leftEnclosing->FindLoopPositionByList(run.loops, index))
      if (loop->secondList == leftEnclosing)
        leftEnclosing->SetChangedRecursive(true);
  }
  auto labelsMatch = [](const std::u16string& a, const std::u16string& b) { return !a.empty() && a == b; };
  auto missing = [&](const char16_t* form) {
    body.ReportMissingImplementation(command.commandText + form);
    return false;
  };
  if (left.list && right.list)
    return left.list->AssignList(*right.list, &run.loops);
  if (left.list && rightKind == kInstance)
    return source ? left.list->AssignFromInstance(*source, &run.loops) : missing(u"");
  if (right.list && leftKind == kInstance)
    return right.list->AssignElementToInstance(target, &run.loops);
  if (leftKind == kInstance && rightKind == kInstance && !rightEnclosing)
    return body.GetVariables().AssignInstanceMembers(target, *source, &run.loops);
  if (rightEnclosing && !leftEnclosing &&
      ((leftKind == kInstance && leftKindName == rightLabel) || labelsMatch(leftLabel, rightLabel)))
    return rightEnclosing->AssignElementRecord(*source, target, &run.loops);
  if (leftEnclosing && !rightEnclosing &&
      ((rightKind == kInstance && rightKindName == leftLabel) || labelsMatch(rightLabel, leftLabel)))
    return missing(u"(AssignListRecordSubtypeEqualInstanceRecordSubtype)");
  if (leftEnclosing && rightEnclosing &&
      ((leftKind == kInstance && rightKind == kInstance && leftKindName == rightLabel && rightKindName == leftLabel) ||
       labelsMatch(leftLabel, rightLabel)))
    return missing(u"(AssignListRecordSubtypeEqualListRecordSubtype)");
  if ((leftKind == kInstance && leftKindName == rightLabel && source) ||
      (source && leftLabel == rightKindName && rightKind == kInstance))
    return body.GetVariables().AssignInstanceMembers(target, *source, &run.loops);
  // FILENAMES refills the list even when nothing matched.
  const bool listsNames =
      source && source->GetCommandKind() == ToInt(CommandKind::cmd_directory_method_filenames);
  if (left.list && !right.list && rightKind == VariableKind::Static && (!right.valueList.empty() || listsNames))
    return AssignTextsToList(*left.list, right.valueList, run);
  return std::nullopt;
}

// The operator on the left's current value and the right value, stored in the left. "="
// only needs the left's kind, and a text it takes unchanged is stored without a copy of
// its own: moved from the right side's room, or copied once from the variable holding it.
bool ApplyOperator(Operator op, const LeftSide& left, RightSide& right, ExecutionContext& run) {
  CRunningBody& body = run.body;
  CVariable& target = *left.variable;
  // The left is read at the current element; outside its loop an assigning operator
  // stands for the list's first element.
  static const PatternElement kNoCommand;
  ScratchText leftValue(run);
  std::int32_t leftCache = -1;
  const bool createElement = op >= Operator::cmd_operator_assign && op <= Operator::cmd_operator_and;
  const bool assign = op == Operator::cmd_operator_assign;
  // "=" only needs the left's kind: its value may stay where it is.
  const EvaluatedOperand leftOperand = EvaluateOperand(kNoCommand, target.GetName(), leftCache, run, *leftValue,
                                                       {.createElement = createElement, .inPlace = assign});
  if (!leftOperand)
    return false;
  const VariableKind leftValueKind = leftOperand.kind;
  const std::u16string& rightValue = right.Value();
  VariableKind operationKind = right.constant ? right.kind : run.resolved.rightKind;
  if (right.macroValue)
    operationKind = VariableKind::Stream;
  const std::u16string& castName = *left.castName;
  if (left.castMatches && (castName == u"INTEGER" || castName == u"ZOP::INTEGER") && StartsWithInteger(rightValue))
    operationKind = VariableKind::Integer;
  // Once the run has failed the operator below fails quietly, "=" too.
  if (assign && !run.generation.HasFailed() && AssignsTextUnchanged(leftValueKind, operationKind, rightValue))
    return right.ownValue ? SetVariableValue(body, target, run.loops, rightValue)
                          : SetVariableValue(body, target, run.loops, std::move(*right.value));
  ScratchText result(run);
  if (!EvaluateBinaryOperator(run, *leftValue, leftValueKind, op, rightValue, operationKind, *result))
    return false;
  return SetVariableValue(body, target, run.loops, *result);
}

// The length a stream will reach, when it is full and a loop fills it: its length after
// the append over the outermost loop's progress, a sixteenth more for the records ahead
// that run longer. 0 when unknown, and before a sixteenth of the loop has run: an early
// guess is the least sure, and the copies of a short text cost little.
std::size_t ExpectedStreamLength(const std::u16string& stream, std::size_t appending, const LoopStack& loops) {
  const std::size_t length = stream.size() + appending;
  if (length <= stream.capacity())
    return 0;
  const std::optional<double> progress = OuterLoopProgress(loops);
  if (!progress || *progress < 1.0 / 16)
    return 0;
  return static_cast<std::size_t>(static_cast<double>(length) / *progress * (17.0 / 16.0));
}

} // namespace

void ReportConstParameterAssigned(CRunningBody& body, const std::u16string& name) {
  MessageLocation location = body.GetSourceLocation();
  location.name = name;
  CMessage message(body.Twin(msg::ERR_DECL_SCRIPT_PARAM_10), location);
  message.Report();
}

bool ExecuteAssignCommand(int index, ExecutionContext& run) {
  const PatternElement& command = run.program.GetCommands()[index];
  return ExecuteAssignment(command, command.operatorKind, run);
}

bool ExecuteAssignment(const PatternElement& command, Operator op, ExecutionContext& run) {
  CRunningBody& body = run.body;
  if (command.macroOperand || command.macroCallForm)
    body.WriteTextLine(command.commandText, ToInt(command.command));
  LeftSide left;
  if (!ResolveLeftSide(command, run, left))
    return false;
  RightSide right(run);
  if (!EvaluateRightSide(command, run, left.list != nullptr, right))
    return false;
  // A TYPE, macro or instance loaded from a stream is shown as a load from a file is.
  if (!command.macroOperand && !command.macroCallForm && LoadsFromStream(*left.variable, right.kind))
    body.WriteTextLine(command.commandText, ToInt(command.command));

  bool handled = false;
  const bool fileResult = ExecuteFileOperand(command, MakeFileOperandInputs(command, op, left, right), run, handled);
  if (handled)
    return fileResult;
  if (op == Operator::cmd_operator_assign)
    if (std::optional<bool> done = AssignStructure(command, left, right, run))
      return *done;

  // STREAM += text appends in place: the accumulated text is never copied.
  CVariable& target = *left.variable;
  if (op == Operator::cmd_operator_plus && target.GetKind() == VariableKind::Stream && !target.GetParent() &&
      command.castTypeText.empty()) {
    target.AppendValue(right.Value(), ExpectedStreamLength(target.GetValue(), right.Value().size(), run.loops));
    return true;
  }
  return ApplyOperator(op, left, right, run);
}

} // namespace zop
