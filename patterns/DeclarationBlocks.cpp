// The blocks that hold text (the file frame, separators, comments) and the declaration
// block of a MAIN script or macro, which binds the call's arguments to the declared
// parameters before its body runs.
#include "patterns/DeclarationBlocks.h"

#include "patterns/CommandKind.h"
#include "patterns/Declarations.h"
#include "patterns/CommandInterpreter.h"
#include "patterns/InstanceLoading.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/RunFiles.h"
#include "runtime/RunState.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"
#include "variables/PinnedRecord.h"
#include "variables/VariableKind.h"

#include <optional>
#include <string_view>

namespace zop {
namespace {

// A text kind of a type item passed to a parameter declared as one of these texts.
bool IsTextTypeName(const std::u16string& typeName, const std::u16string& actualKindName) {
  return actualKindName != u"STREAM" && (typeName == u"DISTANCE" || typeName == u"STRING" ||
                                         typeName == u"IDENTIFIER" || typeName == u"WHITESPACES");
}

bool IsTextItemKind(VariableKind kind) {
  return kind == VariableKind::Distance || kind == VariableKind::String || kind == VariableKind::Identifier ||
         kind == VariableKind::WhiteSpaces;
}

// The list an actual of kind LIST is, or the root list of a type instance's instance.
CVariableZOPCategoryList* ListOf(CVariable* variable) {
  if (CVariableZOPCategoryList* list = AsCategoryList(variable))
    return list;
  if (!variable || variable->GetKind() != VariableKind::TypeInstance)
    return nullptr;
  auto* schema = dynamic_cast<CTypeSchema*>(variable->GetTypeSchema());
  return schema ? AsCategoryList(schema->GetRootVariable()) : nullptr;
}

bool ListHoldsKind(const CVariableZOPCategoryList& list, const std::u16string& typeName) {
  return list.GetAuxText() == typeName || list.HasElementKind(typeName, VariableKind::Unknown);
}

// An instance a parameter shares with its actual; a TYPE's schema is a declaration.
CTypeSchema* SharedInstanceOf(CVariable& variable) {
  if (variable.GetKind() == VariableKind::Type)
    return nullptr;
  return dynamic_cast<CTypeSchema*>(variable.GetTypeSchema());
}

// The parameter variable gives up the instance it was declared with: its record in the
// loaded types goes first, the instance with its value.
void DropOwnValue(CRunningBody& body, CVariable& variable) {
  if (CTypeSchema* own = SharedInstanceOf(variable); own && variable.OwnsValue()) {
    auto recorded = body.GetLoadedTypes().find(own->GetInstanceName());
    if (recorded != body.GetLoadedTypes().end() && recorded->second == own)
      body.GetLoadedTypes().erase(recorded);
  }
  variable.DeleteValue();
}

// The parameter takes the actual's shape; a list parameter gets its own copy of the
// actual's members and elements.
bool TakeShapeOf(CRunningBody& body, CVariable& variable, CVariable& bound, LoopStack& loops) {
  DropOwnValue(body, variable);
  variable.SetItemLabel(bound.GetItemLabel());
  if (CHeldTypeSchema* instance = bound.GetTypeSchema())
    variable.SetInstanceSchema(instance);
  variable.SetIndexRange(bound.GetFirstIndex(), bound.GetLastIndex());
  variable.SetParent(bound.GetParent());
  CVariableZOPCategoryList* list = AsCategoryList(&variable);
  CVariableZOPCategoryList* source = AsCategoryList(&bound);
  if (!list || !source)
    return true;
  list->CopyMembers(*source);
  return list->AssignList(*source, &loops);
}

// The actual's value as the caller sees it: a list member's is its text in the element
// that the loop over its list stands on; a member no loop reaches has its own value.
std::u16string CurrentValueOf(const CVariable& actual, const LoopStack& loops) {
  if (const CVariableZOPCategoryList* list = actual.GetParent()) {
    CPatternSchemaLoop* own = nullptr;
    CPatternSchemaLoop* enclosing = nullptr;
    list->GetLoopPositions(own, enclosing, loops);
    if (const PinnedRecord* record = own ? own->RecordFor(list) : nullptr)
      if (const std::optional<std::u16string_view> text = record->Text(actual))
        return std::u16string(*text);
  }
  return actual.GetValue();
}

bool CopyTextParameterValue(VariableKind parameterKind, VariableKind actualKind, CVariable& parameter,
                            CVariable* actual, const std::u16string& name, const LoopStack& loops) {
  if (parameterKind != VariableKind::Stream || !IsTextItemKind(actualKind))
    return false;
  parameter.SetValue(name);
  if (actual)
    parameter.SetValue(CurrentValueOf(*actual, loops));
  return true;
}

// A parameter declared anew for a call, its table slot in cache. An element whose
// sub-type's root is a CHOICE, LINE, ... has a kind that no declaration can name; the
// parameter takes that kind as it stands.
CVariable* DeclareParameter(const MacroParameter& parameter, std::int32_t& cache, ExecutionContext& run) {
  std::int32_t typeCache = -1;
  const VariableKind listKind =
      parameter.variableSubKind != VariableKind::Unknown ? VariableKind::List : VariableKind::Unknown;
  const bool unnamedCategory =
      listKind == VariableKind::Unknown && IsCategoryKind(parameter.kind) && !FindKindByName(parameter.typeName);
  if (unnamedCategory)
    return run.body.DeclareVariableOfKind(cache, VariableKind::Unknown, parameter.kind, true, parameter.name,
                                          parameter.typeName);
  return DeclareTypedVariable(cache, typeCache, listKind, run, parameter.name, parameter.typeName,
                              {.enterMembers = false, .mainKindsAnywhere = true});
}

// A plain variable as actual (no item label, instance or declaration) leaves the
// parameter without an index range; any other gives it its shape.
bool TakeShapeOfActual(CRunningBody& body, CVariable& variable, CVariable& bound, LoopStack& loops) {
  if (bound.GetItemLabel().empty() && !bound.GetTypeSchema() && !bound.IsDeclared()) {
    variable.SetIndexRange(-1, -1);
    return true;
  }
  return TakeShapeOf(body, variable, bound, loops);
}

// The parameter uses shared's value instead of one of its own.
void ShareValue(CVariable& variable, CVariable& shared) {
  variable.ShareValueOf(shared);
  variable.SetOwnsValue(false);
}

// A directory parameter shares the caller's directory of the actual's name; MAIN's
// parameter the directory its command-line value made.
void ShareDirectory(const CallFrame& frame, const MacroParameter& parameter, const PatternOperand& actual,
                    CVariable& variable) {
  CVariable* shared = nullptr;
  if (frame.caller) {
    std::u16string name = actual.text;
    int cache = -1;
    shared = frame.caller->FindVariableOfKind(name, cache, parameter.typeName);
  } else if (actual.variable && actual.variable->GetKind() == VariableKind::Directory) {
    shared = actual.variable;
  }
  if (shared) {
    variable.DeleteValue();
    ShareValue(variable, *shared);
  }
}

// The parameter shares the actual's value; once it shares the actual's instance, the
// instance's members are entered under the parameter's name.
bool ShareActualValue(CRunningBody& body, CVariable& variable, CVariable& bound, PatternOperand& actual) {
  if (!bound.GetTypeSchema())
    variable.DeleteValue();
  ShareValue(variable, bound);
  CTypeSchema* instance = SharedInstanceOf(variable);
  if (!instance)
    return true;
  actual.actualName = bound.GetName();
  actual.parameterName = variable.GetName();
  const InstanceRange range = RangeInInstance(bound, *instance);
  variable.SetIndexRange(range.first, range.last);
  // Entering may put an instance list in the parameter's place: variable is not used
  // after it.
  return EnterInstanceVariables(body, *instance, range.first, range.last, actual.actualName, actual.parameterName);
}

} // namespace

bool ExecuteVerbatimStringBlock(int begin, int end, ExecutionContext& run) {
  if (run.program.GetCommands()[begin].command != CommandKind::cmd_zop_file_version)
    return false;
  return run.interpreter.ExecuteCommandRange(begin + 1, end - 1, run);
}

bool CheckVerbatimStreamBlock(CRunningBody& body, int begin, int end) {
  for (int i = begin + 1; i < end; ++i) {
    const PatternElement& command = body.Program().GetCommands()[i];
    const bool placeholder = command.elementKind >= ElementKind::cmd_kind_placeholder_normal &&
                             command.elementKind <= ElementKind::cmd_kind_placeholder_expression;
    if (placeholder || command.command == CommandKind::cmd_wrongdollar ||
        command.command == CommandKind::cmd_newline || command.command == CommandKind::cmd_continueline ||
        command.command == CommandKind::cmd_stream)
      continue;
    body.SetCurrentLine(command.line);
    body.ReportMissingImplementation(u"SEPARATOR");
    return false;
  }
  return true;
}

bool ExecuteVerbatimStreamBlock(int begin, int end, ExecutionContext& run) {
  CRunningBody& body = run.body;
  const CommandKind command = run.program.GetCommands()[begin].command;
  if (command == CommandKind::cmd_comment || command == CommandKind::cmd_new_comment)
    return true;
  if (!CheckVerbatimStreamBlock(body, begin, end))
    return false;
  // No separator follows the last element of the innermost loop.
  if (command == CommandKind::cmd_separator && !run.loops.empty() && run.loops.back() &&
      (run.loops.back()->firstLastElement || run.loops.back()->secondLastElement)) {
    if (begin + 1 < end && !run.program.GetCommands()[begin + 1].streamText.empty() &&
        run.program.GetCommands()[begin].line != run.program.GetCommands()[end].line)
      run.output->append(run.generation.continueLineMarker);
    return true;
  }
  return run.interpreter.ExecuteCommandRange(begin + 1, end - 1, run);
}

bool ExecuteDeclarationBlock(int begin, int end, ExecutionContext& run) {
  CRunningBody& body = run.body;
  const PatternElement& declaration = run.program.GetCommands()[begin];
  const CommandKind command = declaration.command;
  if (command != CommandKind::cmd_declare_main_macro && command != CommandKind::cmd_declare_script_macro &&
      command != CommandKind::cmd_declare_pattern_macro)
    return true;

  std::u16string text = declaration.commandText;
  // From the declared name on: the name with its '(', so that a name that also stands
  // in the keyword ("R" in "SCRIPT") is not found there.
  for (const std::u16string* name : {&declaration.mainName, &declaration.scriptName, &declaration.patternName}) {
    if (name->empty())
      continue;
    std::size_t at = text.find(*name + u"(");
    if (at == std::u16string::npos)
      at = text.find(*name);
    if (at != std::u16string::npos)
      text.erase(0, at);
  }
  WriteLogLine(u"\n" + text + u"\n");

  CallFrame& frame = run.calls.back();
  frame.runName = std::move(text);
  frame.parameters = declaration.parameters;
  const std::u16string* declared = &declaration.mainName;
  const std::u16string* expected = &frame.mainShortName;
  if (command == CommandKind::cmd_declare_script_macro) {
    declared = &declaration.scriptName;
    expected = &frame.scriptShortName;
  } else if (command == CommandKind::cmd_declare_pattern_macro) {
    declared = &declaration.patternName;
    expected = &frame.patternShortName;
  }
  if (*declared != *expected) {
    MessageLocation location = body.GetSourceLocation();
    location.commandText = u"Actual - Formal Macro/Pattern Name Mismatch. ";
    CMessage message(msg::ERR_EXEC_ENVIRON_FATAL_1, location);
    message.Report();
    return false;
  }
  // The frame below is the caller's; a MAIN script has none.
  const CallFrame* callerFrame = run.calls.size() > 1 ? &run.calls[run.calls.size() - 2] : nullptr;
  if (!CheckActualParameters(body, frame, callerFrame) || !BindDeclaredParameters(run))
    return false;
  return run.interpreter.ExecuteCommandRange(begin + 1, end - 1, run);
}

bool CheckActualParameters(CRunningBody& body, CallFrame& frame, const CallFrame* callerFrame) {
  if (frame.actualOperands.size() != frame.parameters.size()) {
    MessageLocation location = body.GetSourceLocation();
    location.lineText = frame.callerLineText;
    // The message quotes the call's line, so it points at the call's place as well.
    if (frame.caller && frame.callerLine >= 0) {
      location.entityName = frame.callerSource;
      location.lineNumber = frame.callerLine;
      location.entityKind = static_cast<int>(frame.caller->GetEntityKind());
    }
    CMessage message(body.Twin(msg::ERR_DECL_SCRIPT_MACRO_2), location);
    message.Report();
    return false;
  }
  for (std::size_t i = 0; i < frame.parameters.size(); ++i) {
    PatternOperand& actual = frame.actualOperands[i];
    MacroParameter& parameter = frame.parameters[i];
    // A '#' parameter of the caller, or a member of one, stays constant when passed on.
    const bool constant = IsConstantKind(actual.kind) ||
                          (callerFrame && actual.variable && ConstParameterOf(*actual.variable, *callerFrame));
    if (constant && parameter.changeableReference) {
      MessageLocation location = body.GetSourceLocation();
      location.name = actual.text;
      location.type = actual.kindName;
      CMessage message(msg::ERR_DECL_SCRIPT_MACRO_5, location);
      message.Report();
      return false;
    }
    if (IsConstantKind(actual.kind)) {
      actual.kind = BoundKind(actual.kind);
      actual.kindName = GetVariableKindName(actual.kind);
    }
    bool passes = actual.kindName == parameter.typeName || actual.itemLabel == parameter.typeName;
    if (!passes) {
      if (actual.kind == VariableKind::List || actual.kind == VariableKind::TypeInstance) {
        const CVariableZOPCategoryList* list = ListOf(actual.variable);
        passes = list && ListHoldsKind(*list, parameter.typeName);
      } else {
        passes = IsTextTypeName(parameter.typeName, actual.kindName);
      }
    }
    if (!passes) {
      MessageLocation location = body.GetSourceLocation();
      location.type = actual.kindName;
      location.name = actual.text;
      location.secondType = parameter.typeName;
      location.secondName = parameter.name;
      CMessage message(body.Twin(msg::ERR_DECL_SCRIPT_MACRO_3), location);
      message.Report();
      return false;
    }
    if (IsTextTypeName(parameter.typeName, actual.kindName)) {
      parameter.kind = VariableKind::Stream;
      parameter.typeName = u"STREAM";
      parameter.variableSubKind = actual.variableSubKind;
    } else {
      parameter.kind = actual.kind;
      parameter.variableSubKind = actual.variableSubKind;
      parameter.typeName = actual.kindName;
    }
    parameter.boundVariable = actual.variable;
  }
  return true;
}

bool BindDeclaredParameters(ExecutionContext& run) {
  CRunningBody& body = run.body;
  CallFrame& frame = run.calls.back();
  frame.parameterSlots.assign(frame.parameters.size(), -1);
  for (std::size_t i = 0; i < frame.parameters.size(); ++i) {
    MacroParameter& parameter = frame.parameters[i];
    PatternOperand& actual = frame.actualOperands[i];
    std::int32_t variableCache = -1;
    CVariable* variable = DeclareParameter(parameter, variableCache, run);
    if (!variable)
      return false;
    frame.parameterSlots[i] = variableCache;
    CVariable* bound = actual.variable;
    if (bound) {
      // Every typed actual gets its flag back after the call, also one whose value was
      // copied rather than shared.
      actual.ownedValueBeforeCall = bound->OwnsValue();
      if (CopyTextParameterValue(parameter.kind, actual.kind, *variable, bound, actual.text, run.loops))
        continue;
      if (!TakeShapeOfActual(body, *variable, *bound, run.loops))
        return false;
    }
    if (variable->GetKind() == VariableKind::Directory)
      ShareDirectory(frame, parameter, actual, *variable);
    else if (!bound)
      variable->SetValue(actual.text);
    else if (!ShareActualValue(body, *variable, *bound, actual))
      return false;
  }
  return true;
}

} // namespace zop
