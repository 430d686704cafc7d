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

} // namespace

ResolvedOperand ResolveOperand(const PatternElement& command, const std::u16string& written, int& cache,
                               std::vector<PatternOperand> arguments, ExecutionContext& run, std::u16string& value,
                               ResolveOptions options) {
  CRunningBody& body = run.body;
  ResolvedOperand result;
  value.clear();
  if (!arguments.empty() && !BindActualArguments(command, arguments, run, IsBuiltinKeyword(written)))
    return result;
  // The written name until the variable is found, then the variable's full name.
  const std::u16string* name = &written;
  bool ambiguous = false;
  CVariable* variable = body.GetVariables().FindVariable(cache, ambiguous, written);
  if (ambiguous)
    return result;

  // One call at most per operand: what it gives back is the operand's value.
  auto call = [&](CVariable& callee, std::u16string_view receiver) {
    CallValue called = run.interpreter.EvaluateCallOperand(command, callee, receiver, std::move(arguments), run);
    if (!called)
      return false;
    value = std::move(called.text);
    result.list = std::move(called.list);
    result.receiver = receiver;
    return true;
  };
  auto runMethodOrSelf = [&](CVariable& self) {
    const ReceiverMethod method =
        FindReceiverMethod(run.generation.mainBody, *name, CacheCell(run, command.unqualifiedMacroCache));
    if (method.variable && IsDirectoryMethod(method.method))
      return call(*method.variable, method.receiver);
    return call(self, {});
  };

  if (variable) {
    name = &variable->GetName();
    if (options.rightSide) {
      const VariableKind k = variable->GetKind();
      const bool runs = k == VariableKind::Pattern ||
                        (k == VariableKind::Static && (variable->HasValueFlag() || variable->HasSecondCommandFlag()));
      if (runs && !runMethodOrSelf(*variable))
        return result;
      if (k == VariableKind::Script && !call(*variable, {}))
        return result;
    }
  } else {
    CRunningBody* main = run.generation.mainBody;
    int mainCache = &body == main ? cache : -1;
    variable = FindMainVariable(main, written, mainCache);
    if (variable) {
      if (!call(*variable, {}))
        return result;
    } else {
      const ReceiverMethod method = FindReceiverMethod(main, written, CacheCell(run, command.unqualifiedMacroCache));
      variable = method.variable;
      if (!variable || !IsDirectoryMethod(method.method)) {
        body.ReportUndeclaredVariable(written);
        return result;
      }
      if (!call(*variable, method.receiver))
        return result;
    }
  }

  result.variable = variable;
  result.kind = variable->GetKind();
  bool evaluated = false;
  if (options.rightSide) {
    const VariableKind kind = variable->GetKind();
    const bool instanceValue = kind == VariableKind::TypeInstance && IsElementaryKind(variable->GetDeclaredKind());
    // A list member's text is the current element's; a recursion identifier's too (the
    // text of the levels below it).
    const bool memberValue = !instanceValue && variable->GetParent() &&
                             (IsElementaryKind(kind) || IsCategoryKind(kind) || kind == VariableKind::RecursionId);
    if (memberValue && kind == VariableKind::List) {
      result.ok = true;
      return result;
    }
    if (instanceValue || memberValue) {
      evaluated = true;
      const EvaluatedOperand own = EvaluateOperand(command, variable->GetName(), cache, run, value,
                                                   {.acceptInstanceElement = options.acceptInstanceElement});
      if (!own)
        return result;
      result.kind = own.kind;
    }
  }
  // A left side needs no copy of its value (a large STREAM would be copied on every
  // append); only what a call gave back, such as FILE's path, is its text.
  const bool called = variable->GetKind() == VariableKind::Static || variable->GetKind() == VariableKind::Pattern ||
                      variable->GetKind() == VariableKind::Script;
  result.ok = true;
  if (value.empty() && options.ownValue && options.rightSide && !called && !evaluated) {
    result.ownValue = true;
    return result;
  }
  if (value.empty() && (options.rightSide || called))
    value = variable->GetValue();
  return result;
}

EvaluatedOperand EvaluateOperand(const PatternElement& command, const std::u16string& written, int& cache,
                                 ExecutionContext& run, std::u16string& value, EvaluateOptions options) {
  CRunningBody& body = run.body;
  EvaluatedOperand result;
  value.clear();
  if (!command.expressionTerms.empty() && written.empty()) {
    const ResolveOptions side{.rightSide = !options.createElement,
                              .acceptInstanceElement = options.acceptInstanceElement};
    const ResolvedOperand expression = run.interpreter.EvaluateExpression(command, run, value, side);
    (options.createElement ? run.resolved.left : run.resolved.right) = expression.variable;
    if (!expression)
      return result;
    result.kind = expression.kind;
    result.value = value;
    result.ok = true;
    return result;
  }
  bool ambiguous = false;
  CVariable* variable = body.GetVariables().FindVariable(cache, ambiguous, written);
  if (ambiguous)
    return result;
  if (!variable) {
    body.ReportUndeclaredVariable(written);
    return result;
  }

  CVariableZOPCategoryList* list = ListWalkedFor(*variable, variable->GetParent(), run.loops);
  if (!list) {
    result.kind = variable->GetKind();
    const CVariable* source = variable;
    if (variable->GetKind() == VariableKind::TypeInstance)
      if (CTypeSchema* type = InstanceSchemaOf(*variable))
        if (CVariable* root = type->GetRootVariable()) {
          source = root;
          result.kind = root->GetKind();
        }
    if (options.inPlace) {
      result.value = source->GetValue();
    } else {
      value = source->GetValue();
      result.value = value;
    }
    result.ok = true;
    return result;
  }

  const VariableKind content = variable->GetDeclaredKind();
  result.kind = content != VariableKind::Unknown ? content : variable->GetKind();
  CPatternSchemaLoop* own = nullptr;
  CPatternSchemaLoop* enclosing = nullptr;
  list->GetLoopPositions(own, enclosing, run.loops);
  std::optional<std::u16string_view> stored; // the value where it is kept, not copied
  if (own) {
    const PinnedRecord* record = LoopRecordFor(*own, list);
    const std::optional<std::u16string_view> text = record ? record->Text(*variable) : std::nullopt;
    if (text && options.inPlace)
      stored = text;
    else if (text)
      value.assign(*text);
    else if (!record || !list->GetMemberText(variable->GetName(), *record, value)) {
      body.ReportUndeclaredVariable(written);
      return result;
    }
  } else if (options.createElement) {
    // The left side outside its loop: the first element's member, which the assignment
    // then writes (SetVariableValue).
    std::optional<FirstElement> first = FirstElementOutsideLoop(*list, run.loops);
    if (!first) {
      body.ReportListOutsideLoop(variable->GetName(), list->GetName());
      return result;
    }
    if (const std::u16string* text = first->record.FindText(*variable))
      value = *text;
    else
      list->GetMemberText(variable->GetName(), first->record, value);
  } else {
    CVariableZOPCategoryList* asList = AsCategoryList(variable);
    const bool allowed = (asList && !asList->GetEnclosingList()) || (asList && enclosing) ||
                         (variable->GetKind() == VariableKind::TypeInstance &&
                          (content == VariableKind::Unknown || options.acceptInstanceElement));
    if (!allowed) {
      body.ReportListOutsideLoop(variable->GetName(), list->GetName());
      return result;
    }
  }
  result.value = stored ? *stored : std::u16string_view(value);
  if (AsCategoryList(variable) && result.value == u"$?$") {
    body.ReportListOutsideLoop(variable->GetName(), list->GetName());
    return result;
  }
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
