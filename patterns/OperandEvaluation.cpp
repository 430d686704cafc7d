// Names to values: resolving an operand (running the macro or built-in it names on a
// right side), evaluating a variable at the current loop position, storing a value, and
// the placeholders that write a variable into the output.
#include "patterns/OperandEvaluation.h"

#include "foundation/StringUtils.h"
#include "foundation/Uuid.h"
#include "patterns/ArgumentBinding.h"
#include "patterns/CommandKind.h"
#include "patterns/CommandInterpreter.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"

#include <optional>
#include <utility>

namespace zop {
namespace {

CTypeSchema* InstanceSchemaOf(const CVariable& variable) {
  return dynamic_cast<CTypeSchema*>(variable.GetTypeSchema());
}

// The record the loop holds for list: its first side when list is both. It reads the
// element in place until the list is written.
const PinnedRecord* LoopRecordFor(const CPatternSchemaLoop& loop, const CVariableZOPCategoryList* list) {
  return loop.RecordFor(list);
}

// The element a member of list stands for while no loop walks the list: the list's first
// element, or for a nested list the first one under the element that the loop over the
// enclosing list stands on. Without such an element, position is where one goes and the
// record is empty. None for a nested list that no loop over its enclosing list reaches.
struct FirstElement {
  PositionPath position;
  ElementRecord record;
};

std::optional<FirstElement> FirstElementOutsideLoop(CVariableZOPCategoryList& list, const LoopStack& loops) {
  FirstElement first;
  PositionPath parent;
  bool exists = false;
  if (list.GetEnclosingList()) {
    CPatternSchemaLoop* own = nullptr;
    CPatternSchemaLoop* enclosing = nullptr;
    list.GetLoopPositions(own, enclosing, loops);
    if (!enclosing || !list.GetParentLoopElement(loops, &parent))
      return std::nullopt;
    exists = !list.GetFirstChildElement(parent, first.position, first.record);
  } else {
    exists = !list.GetFirstElement(first.position, first.record);
  }
  if (!exists) {
    first.position = list.MakeAppendPosition(parent);
    list.MakeEmptyRecord(first.record);
  }
  return first;
}

// Placeholders show numbers and booleans in one form.
void NormaliseValue(VariableKind kind, std::u16string& value) {
  if (kind == VariableKind::Integer || kind == VariableKind::Float) {
    if (value.empty() || value == u"FALSE")
      value = u"0";
    else if (value == u"TRUE")
      value = u"1";
  } else if (kind == VariableKind::Bool) {
    value = value.empty() || value == u"FALSE" || value == u"0" ? u"FALSE" : u"TRUE";
  }
}

bool IsBlankOnly(std::u16string_view value) {
  for (char16_t c : value)
    if (!IsBlankOrControl(c))
      return false;
  return true;
}

// A list parameter is the caller's list copied with the caller's member variables: a
// member of it belongs to the caller's list, but the body's loop walks the copy. The
// list whose loop reads member: its own, else the innermost walked list that holds it.
CVariableZOPCategoryList* ListWalkedFor(const CVariable& member, CVariableZOPCategoryList* list,
                                        const LoopStack& loops) {
  if (!list || FindLoopForList(*list, loops))
    return list;
  for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
    if (!*it)
      continue;
    for (CVariableZOPCategoryList* walked : {(*it)->firstList, (*it)->secondList}) {
      const ElementMember* held = walked ? walked->GetMembers().Find(member) : nullptr;
      if (held && held->variable == &member)
        return walked;
    }
  }
  return list;
}

// name as a method called on a receiver that is a directory ("dir:FILE"); no variable
// for any other name.
ReceiverMethod FindDirectoryMethod(const PatternElement& command, std::u16string_view name, ExecutionContext& run) {
  ReceiverMethod method =
      FindReceiverMethod(run.generation.mainBody, name, CacheCell(run, command.unqualifiedMacroCache));
  if (!IsDirectoryMethod(method.method))
    method.variable = nullptr;
  return method;
}

// The one call an operand may make: what it gives back is the operand's value (in the
// caller's text) and the result's list and receiver. Each step is false after reporting.
struct OperandCall {
  const PatternElement& command;
  std::vector<PatternOperand>& arguments;
  ExecutionContext& run;
  std::u16string& value;
  ResolvedOperand& result;

  bool Run(CVariable& callee, std::u16string_view receiver) {
    CallValue called = run.interpreter.EvaluateCallOperand(command, callee, receiver, std::move(arguments), run);
    if (!called)
      return false;
    value = std::move(called.text);
    result.list = std::move(called.list);
    result.receiver = receiver;
    return true;
  }

  // A variable of the body's own table on a right side: a pattern, a script and a
  // built-in that gives a value run; a directory method runs on its receiver instead.
  bool RunIfCallable(CVariable& variable) {
    const VariableKind kind = variable.GetKind();
    if (kind == VariableKind::Script)
      return Run(variable, {});
    const bool runs = kind == VariableKind::Pattern ||
                      (kind == VariableKind::Static && (variable.HasValueFlag() || variable.HasSecondCommandFlag()));
    if (!runs)
      return true;
    const ReceiverMethod method = FindDirectoryMethod(command, variable.GetName(), run);
    return method.variable ? Run(*method.variable, method.receiver) : Run(variable, {});
  }

  // A name the body's table lacks: a macro of the main body, or a directory method of
  // it, runs on either side. Null after reporting.
  CVariable* RunFromMain(const std::u16string& written, int& cache) {
    CRunningBody* main = run.generation.mainBody;
    int mainCache = &run.body == main ? cache : -1;
    if (CVariable* macro = FindMainVariable(main, written, mainCache))
      return Run(*macro, {}) ? macro : nullptr;
    const ReceiverMethod method = FindDirectoryMethod(command, written, run);
    if (!method.variable) {
      run.body.ReportUndeclaredVariable(written);
      return nullptr;
    }
    return Run(*method.variable, method.receiver) ? method.variable : nullptr;
  }
};

// Where a right side's value comes from besides a call: the variable's own text; none,
// for a member that is itself a list; or an evaluation at the current loop position.
enum class RightValue { OwnText, WholeList, Evaluated };

RightValue RightValueOf(const CVariable& variable) {
  const VariableKind kind = variable.GetKind();
  if (kind == VariableKind::TypeInstance && IsElementaryKind(variable.GetDeclaredKind()))
    return RightValue::Evaluated;
  // A list member's text is the current element's; a recursion identifier's too (the
  // text of the levels below it).
  if (!variable.GetParent() ||
      !(IsElementaryKind(kind) || IsCategoryKind(kind) || kind == VariableKind::RecursionId))
    return RightValue::OwnText;
  return kind == VariableKind::List ? RightValue::WholeList : RightValue::Evaluated;
}

// The variable's own text as the value when neither a call nor an evaluation gave one.
// A left side needs no copy of its value (a large STREAM would be copied on every
// append); only what a call gave back, such as FILE's path, is its text.
void TakeOwnText(const CVariable& variable, ResolveOptions options, std::u16string& value, ResolvedOperand& result) {
  const VariableKind kind = variable.GetKind();
  const bool called = kind == VariableKind::Static || kind == VariableKind::Pattern || kind == VariableKind::Script;
  if (!value.empty() || !(options.rightSide || called))
    return;
  if (options.ownValue && options.rightSide && !called)
    result.ownValue = true;
  else
    value = variable.GetValue();
}

// An operand with an expression and no name: the expression of command's side.
EvaluatedOperand EvaluateExpressionOperand(const PatternElement& command, ExecutionContext& run, std::u16string& value,
                                           EvaluateOptions options) {
  const ResolveOptions side{.rightSide = !options.createElement, .acceptInstanceElement = options.acceptInstanceElement};
  const ResolvedOperand expression = run.interpreter.EvaluateExpression(command, run, value, side);
  (options.createElement ? run.resolved.left : run.resolved.right) = expression.variable;
  EvaluatedOperand result;
  if (!expression)
    return result;
  result.kind = expression.kind;
  result.value = value;
  result.ok = true;
  return result;
}

// A variable outside every walked list: its own text, an instance's its root's.
EvaluatedOperand ReadOwnText(const CVariable& variable, std::u16string& value, bool inPlace) {
  EvaluatedOperand result;
  result.kind = variable.GetKind();
  const CVariable* source = &variable;
  if (variable.GetKind() == VariableKind::TypeInstance)
    if (CTypeSchema* type = InstanceSchemaOf(variable))
      if (CVariable* root = type->GetRootVariable()) {
        source = root;
        result.kind = root->GetKind();
      }
  if (inPlace) {
    result.value = source->GetValue();
  } else {
    value = source->GetValue();
    result.value = value;
  }
  result.ok = true;
  return result;
}

// A member of a walked list read where the run stands: at its loop's element, or outside
// the loop where that is allowed. Each step gives the value (where it is kept, or in the
// caller's text), or none after reporting.
struct ListMemberRead {
  CRunningBody& body;
  CVariable& variable;
  CVariableZOPCategoryList& list;
  const std::u16string& written;
  std::u16string& value;
  EvaluateOptions options;

  std::optional<std::u16string_view> AtLoopElement(const CPatternSchemaLoop& own) const {
    const PinnedRecord* record = LoopRecordFor(own, &list);
    const std::optional<std::u16string_view> text = record ? record->Text(variable) : std::nullopt;
    if (text && options.inPlace)
      return text;
    if (text)
      value.assign(*text);
    else if (!record || !list.GetMemberText(variable.GetName(), *record, value)) {
      body.ReportUndeclaredVariable(written);
      return std::nullopt;
    }
    return value;
  }

  // The left side outside its loop: the first element's member, which the assignment
  // then writes (SetVariableValue).
  std::optional<std::u16string_view> AtFirstElement(const LoopStack& loops) const {
    std::optional<FirstElement> first = FirstElementOutsideLoop(list, loops);
    if (!first) {
      body.ReportListOutsideLoop(variable.GetName(), list.GetName());
      return std::nullopt;
    }
    if (const std::u16string* text = first->record.FindText(variable))
      value = *text;
    else
      list.GetMemberText(variable.GetName(), first->record, value);
    return value;
  }

  // A right side outside its loop has no value; only a list of its own, or an instance
  // (see acceptInstanceElement), may stand there.
  std::optional<std::u16string_view> OutsideLoop(const CPatternSchemaLoop* enclosing, VariableKind content) const {
    CVariableZOPCategoryList* asList = AsCategoryList(&variable);
    const bool allowed = (asList && !asList->GetEnclosingList()) || (asList && enclosing) ||
                         (variable.GetKind() == VariableKind::TypeInstance &&
                          (content == VariableKind::Unknown || options.acceptInstanceElement));
    if (!allowed) {
      body.ReportListOutsideLoop(variable.GetName(), list.GetName());
      return std::nullopt;
    }
    return value;
  }
};

} // namespace

ResolvedOperand ResolveOperand(const PatternElement& command, const std::u16string& written, int& cache,
                               std::vector<PatternOperand> arguments, ExecutionContext& run, std::u16string& value,
                               ResolveOptions options) {
  ResolvedOperand result;
  value.clear();
  if (!arguments.empty() && !BindActualArguments(command, arguments, run, IsBuiltinKeyword(written)))
    return result;
  bool ambiguous = false;
  CVariable* variable = run.body.GetVariables().FindVariable(cache, ambiguous, written);
  if (ambiguous)
    return result;
  OperandCall call{command, arguments, run, value, result};
  if (!variable) {
    variable = call.RunFromMain(written, cache);
    if (!variable)
      return result;
  } else if (options.rightSide && !call.RunIfCallable(*variable)) {
    return result;
  }

  result.variable = variable;
  result.kind = variable->GetKind();
  if (options.rightSide) {
    const RightValue held = RightValueOf(*variable);
    if (held == RightValue::WholeList) {
      result.ok = true;
      return result;
    }
    if (held == RightValue::Evaluated) {
      const EvaluatedOperand own = EvaluateOperand(command, variable->GetName(), cache, run, value,
                                                   {.acceptInstanceElement = options.acceptInstanceElement});
      if (!own)
        return result;
      result.kind = own.kind;
      // What the evaluation gave is in value, never the variable's own text.
      options.ownValue = false;
    }
  }
  result.ok = true;
  TakeOwnText(*variable, options, value, result);
  return result;
}

EvaluatedOperand EvaluateOperand(const PatternElement& command, const std::u16string& written, int& cache,
                                 ExecutionContext& run, std::u16string& value, EvaluateOptions options) {
  value.clear();
  if (!command.expressionTerms.empty() && written.empty())
    return EvaluateExpressionOperand(command, run, value, options);
  CRunningBody& body = run.body;
  EvaluatedOperand result;
  bool ambiguous = false;
  CVariable* variable = body.GetVariables().FindVariable(cache, ambiguous, written);
  if (ambiguous)
    return result;
  if (!variable) {
    body.ReportUndeclaredVariable(written);
    return result;
  }
  CVariableZOPCategoryList* list = ListWalkedFor(*variable, variable->GetParent(), run.loops);
  if (!list)
    return ReadOwnText(*variable, value, options.inPlace);

  const VariableKind content = variable->GetDeclaredKind();
  result.kind = content != VariableKind::Unknown ? content : variable->GetKind();
  CPatternSchemaLoop* own = nullptr;
  CPatternSchemaLoop* enclosing = nullptr;
  list->GetLoopPositions(own, enclosing, run.loops);
  const ListMemberRead read{body, *variable, *list, written, value, options};
  const std::optional<std::u16string_view> member = own                    ? read.AtLoopElement(*own)
                                                    : options.createElement ? read.AtFirstElement(run.loops)
                                                                            : read.OutsideLoop(enclosing, content);
  if (!member)
    return result;
  // An element holds a nested list as the mark "$?$", which is no value.
  if (AsCategoryList(variable) && *member == u"$?$") {
    body.ReportListOutsideLoop(variable->GetName(), list->GetName());
    return result;
  }
  result.value = *member;
  result.ok = true;
  return result;
}

bool SetVariableValue(CRunningBody& body, CVariable& variable, LoopStack& loops, const std::u16string& value) {
  CVariableZOPCategoryList* list = ListWalkedFor(variable, variable.GetParent(), loops);
  if (!list) {
    variable.SetValue(value);
    if (variable.GetKind() == VariableKind::TypeInstance)
      if (CTypeSchema* type = InstanceSchemaOf(variable))
        if (!type->GetInstanceEntries().empty() && type->GetInstanceEntries().front().variable)
          type->GetInstanceEntries().front().variable->SetValue(value);
    return true;
  }
  CPatternSchemaLoop* own = nullptr;
  CPatternSchemaLoop* enclosing = nullptr;
  list->GetLoopPositions(own, enclosing, loops);
  if (!own) {
    // Into the first element; an empty list gets one.
    std::optional<FirstElement> first = FirstElementOutsideLoop(*list, loops);
    if (!first) {
      body.ReportListOutsideLoop(variable.GetName(), list->GetName());
      return false;
    }
    if (list->SetMemberText(first->record, variable.GetName(), value))
      list->PutElement(first->position, first->record);
    return true;
  }
  const PositionPath position = *own->PositionFor(list);
  return list->SetMemberTextAtPosition(position, variable, loops, value);
}

bool SetVariableValue(CRunningBody& body, CVariable& variable, LoopStack& loops, std::u16string&& value) {
  if (variable.GetKind() == VariableKind::TypeInstance || ListWalkedFor(variable, variable.GetParent(), loops))
    return SetVariableValue(body, variable, loops, std::as_const(value));
  variable.TakeValue(std::move(value));
  return true;
}

bool ExecuteIdentifierPlaceholder(int index, ExecutionContext& run) {
  const PatternElement& command = run.program.GetCommands()[index];
  // The value is written from where it is kept; a computed one goes to the run's room.
  ScratchText value(run);
  const EvaluatedOperand operand = EvaluateOperand(command, command.placeholderText,
                                                   CacheCell(run, command.placeholderCache), run, *value,
                                                   {.inPlace = true});
  if (!operand)
    return false;
  std::u16string_view shown = operand.value;
  VariableKind kind = operand.kind;
  const CVariable* right = run.resolved.right;
  if (command.elementKind == ElementKind::cmd_kind_placeholder_expression &&
      (kind == VariableKind::TypeInstance || kind == VariableKind::List) && right &&
      right->GetDeclaredKind() != VariableKind::Unknown)
    kind = right->GetDeclaredKind();
  if (kind == VariableKind::Integer || kind == VariableKind::Float || kind == VariableKind::Bool) {
    if (shown.data() != value->data()) // else computed, and already there
      value->assign(shown);
    NormaliseValue(kind, *value);
    shown = *value;
  }
  if (!shown.empty()) {
    run.placeholderWroteText = true;
    if (IsBlankOnly(shown)) {
      // Blank values are put back only when the body is complete, so that no line
      // trimming on the way can take them.
      std::u16string token = u"${" + NewUuidText() + u"}$";
      run.deferred.push_back({std::u16string(shown), token});
      run.output->append(token);
    } else {
      run.output->append(shown);
    }
  }
  return true;
}

bool ExecuteExpressionPlaceholder(int index, ExecutionContext& run) {
  return ExecuteIdentifierPlaceholder(index, run);
}

} // namespace zop
