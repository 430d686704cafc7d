// Calls: a command that calls a macro or a built-in, and operands whose value comes from
// running what they name.
#include "patterns/MacroCalls.h"

#include "foundation/StringUtils.h"
#include "foundation/Text16.h"
#include "patterns/CommandKind.h"
#include "patterns/ArgumentBinding.h"
#include "patterns/BuiltinCommands.h"
#include "patterns/MacroBody.h"
#include "patterns/OperandEvaluation.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/RunFiles.h"

namespace zop {
namespace {

constexpr int kTraceColour = kColourLightCyan;

// Static stands for a built-in, which CallMacro runs through CallBuiltinAsMacro; the other two
// kinds run as an instance of the schema the variable holds.
bool IsCallableKind(VariableKind kind) {
  return kind == VariableKind::Script || kind == VariableKind::Pattern || kind == VariableKind::Static;
}

// A macro declared in the running schema (such as one a SCRIPT loads for itself) comes
// before the main schema's; a method is found without its receiver.
ReceiverMethod FindMacro(const PatternElement& command, ExecutionContext& run) {
  CRunningBody& body = run.body;
  CRunningBody* main = run.generation.mainBody;
  const std::u16string& name = command.macroName;
  CVariable* macro = nullptr;
  if (&body != main) {
    bool ambiguous = false;
    macro = body.GetVariables().FindVariable(CacheCell(run, command.macroCache), ambiguous, name);
    // A variable of another kind in the running body's table does not hide a macro of the same
    // name in the main table: the hit is dropped and the search goes on.
    if (macro && !IsCallableKind(macro->GetKind()))
      macro = nullptr;
    // The ambiguity is reported; the main table answers instead.
    if (ambiguous)
      run.generation.errorReported = true;
    if (!macro) {
      // The command's cache cell serves the lookup in the running body's own table, so this lookup
      // in a different table starts from a fresh one and keeps nothing for the next call.
      int mainCache = -1;
      macro = FindMainVariable(main, name, mainCache);
    }
  } else {
    macro = FindMainVariable(main, name, CacheCell(run, command.macroCache));
  }
  if (macro)
    return {macro, {}, name};
  // Reached only when the whole name matched nothing. It has a cache cell of its own because
  // macroCache belongs to the full-name lookups, and CallMacro checks the returned variable for
  // null.
  return FindReceiverMethod(main, name, CacheCell(run, command.unqualifiedMacroCache));
}

// The prepared schema a macro variable holds; null for one never loaded.
std::shared_ptr<const CPatternSchema> LoadedMacro(const CVariable& macro) {
  // The cast gives null both for an empty pointer and for a schema of another type. The shared
  // pointer returned keeps the schema alive through the call, whatever the variable is given
  // meanwhile.
  auto schema = std::dynamic_pointer_cast<const CPatternSchema>(macro.SharedPatternSchema());
  if (!schema || schema->GetMacroLayout().begin < 0)
    return nullptr;
  return schema;
}

// CallMacro has already ruled out built-ins, so a kind other than Script means a pattern here.
void ReportNeverLoaded(CRunningBody& body, const CVariable& macro) {
  MessageLocation location = body.GetSourceLocation();
  location.name = macro.GetName();
  const int id = macro.GetKind() == VariableKind::Script ? msg::ERR_DECL_SCRIPT_HEADER_6 : msg::ERR_DECL_PATTERN_HEADER_6;
  CMessage(id, location).Report();
}

// Sets the run's output to another text while it lives.
class RedirectedOutput {
public:
  // saved_ is initialised from run.output before the constructor body replaces it. Both run and
  // text must outlive the object, since run writes into text until the destructor puts the old
  // target back.
  RedirectedOutput(ExecutionContext& run, std::u16string& text) : run_(run), saved_(run.output) { run.output = &text; }
  RedirectedOutput(const RedirectedOutput&) = delete;
  RedirectedOutput& operator=(const RedirectedOutput&) = delete;
  ~RedirectedOutput() { run_.output = saved_; }

private:
  ExecutionContext& run_;
  std::u16string* saved_;
};

} // namespace

bool CallMacro(const PatternElement& command, ExecutionContext& run) {
  CRunningBody& body = run.body;
  const ReceiverMethod found = FindMacro(command, run);
  CVariable* macro = found.variable;
  if (!macro || !IsCallableKind(macro->GetKind())) {
    body.ReportWithName(msg::ERR_DECL_SCRIPT_MACRO_1, command.macroName);
    return false;
  }
  if (macro->GetKind() != VariableKind::Static) {
    // A callable variable may still hold no prepared schema, which gets its own message instead of
    // the one for an unknown name.
    std::shared_ptr<const CPatternSchema> declared = LoadedMacro(*macro);
    if (!declared) {
      ReportNeverLoaded(body, *macro);
      return false;
    }
    return RunMacroInstance(command, std::move(declared), command.commandText, run);
  }
  // In scripts a value must be assigned; in a pattern it is output.
  if (body.IsScriptEntity() && macro->HasValueFlag()) {
    body.ReportWithName(msg::ERR_DECL_SCRIPT_MACRO_4, macro->GetName());
    return false;
  }
  // The arguments are passed as a copy, so binding them leaves the command's own operands as they
  // were for its next execution.
  const CallValue called = CallBuiltinAsMacro(command, *macro, found.receiver, command.arguments, run);
  if (!called)
    return false;
  // Only the text is written, and only after success; a list the built-in returned is not used by
  // a call that stands as a command.
  run.output->append(called.text);
  return true;
}

bool RunMacroInstance(const PatternElement& command, std::shared_ptr<const CPatternSchema> macro,
                      const std::u16string& callText, ExecutionContext& run) {
  // The call's own body, on the heap so that a nested call's stack frame stays small.
  auto instance = std::make_unique<CRunningBody>(std::move(macro));
  // The main script's frame and one per body.
  if (run.calls.size() > kMacroDepthLimit) {
    // calls holds the main frame plus one per running body. With 999 bodies its size is 1000 and
    // the 1000th may start; with 1000 bodies the size is 1001, which exceeds the limit, and the
    // next call ends here.
    MessageLocation location = run.body.GetSourceLocation();
    location.commandText = u"Macro call depth limit " + ToText(static_cast<int>(kMacroDepthLimit)) + u" reached at " + callText;
    CMessage(msg::ERR_EXEC_ENVIRON_FATAL_1, location).Report();
    return false;
  }
  // Written before the arguments are bound, so a call that fails in binding or in its body leaves
  // a Call line with no Return line after it.
  TraceMacroCall(callText, true);
  std::vector<PatternOperand> arguments = command.arguments;
  // Binding comes first because the refresh works on the variables of the bound arguments.
  if (!BindActualArguments(command, arguments, run, false) || !RefreshListMemberArguments(command, arguments, run))
    return false;
  MacroBodyResult body = ExecuteMacroBody(*instance, std::move(arguments), run);
  if (!body.ok)
    return false;
  // The instance is released before the Return line is written; runName is a string held by the
  // result, so it outlives the instance.
  instance->Clear();
  instance.reset();
  TraceMacroCall(body.runName, false);
  return true;
}

void TraceMacroCall(const std::u16string& name, bool call) {
  // Both labels are padded to nine characters, so the names line up in the trace.
  const std::u16string text = (call ? u"\nCall     " : u"\nReturn   ") + name + u"\n";
  FlushStreamToConsole(text, kTraceColour, nullptr, kNoCommandKind);
  WriteLogLine(text);
}

bool RefreshListMemberArguments(const PatternElement& command, const std::vector<PatternOperand>& arguments,
                                ExecutionContext& run) {
  for (const PatternOperand& argument : arguments) {
    CVariable* variable = argument.variable;
    // Arguments without a variable, or whose variable has no parent, are not members and stay as
    // binding left them.
    if (!variable || !variable->GetParent())
      continue;
    const VariableKind kind = variable->GetKind();
    if (kind == VariableKind::TypeInstance || kind == VariableKind::List ||
        variable->GetDeclaredKind() == VariableKind::Type)
      continue;
    std::u16string value;
    int cache = -1;
    // The member is evaluated under its own name and the result stored in the variable the
    // argument points to, which is why the argument list can stay const. Members refreshed before
    // a failure keep their new values.
    if (!EvaluateOperand(command, variable->GetName(), cache, run, value))
      return false;
    variable->SetValue(value);
  }
  return true;
}

CallValue EvaluateCallOperand(const PatternElement& command, CVariable& variable, std::u16string_view receiver,
                              std::vector<PatternOperand> arguments, ExecutionContext& run) {
  CallValue called;
  switch (variable.GetKind()) {
  case VariableKind::Static: return CallBuiltinAsMacro(command, variable, receiver, std::move(arguments), run);
  case VariableKind::Pattern:
  case VariableKind::Script: {
    // A command is built for the operand so that it takes the same path as a macro call in the
    // source: lookup by name, depth check and trace lines. The receiver plays no part for patterns
    // and scripts.
    PatternElement call;
    call.elementKind = ElementKind::cmd_kind_macro;
    call.command = CommandKind::cmd_call_macro;
    call.macroName = variable.GetName();
    // The text for the trace line must be formatted before the next statement moves the arguments
    // away.
    call.commandText = FormatArgumentList(arguments, call.macroName);
    call.arguments = std::move(arguments);
    std::u16string output;
    output.reserve(2048);
    {
      // The inner block ends the redirection before output is moved from, so run.output never
      // points at a string already given away. Text from a failed call is dropped.
      RedirectedOutput redirected(run, output);
      called.ok = CallMacro(call, run);
    }
    if (called.ok)
      called.text = std::move(output);
    return called;
  }
  default:
    called.ok = true;
    return called;
  }
}

CallValue CallBuiltinAsMacro(const PatternElement& command, const CVariable& builtin, std::u16string_view receiver,
                             std::vector<PatternOperand> arguments, ExecutionContext& run) {
  CallValue called;
  // The returned value counts as failed until ok is set at the end, so both early returns signal
  // failure to the caller.
  if (!BindActualArguments(command, arguments, run, true))
    return called;
  BuiltinResult result;
  // The bound operands travel in result rather than in call, whose command still carries the
  // unbound ones.
  result.arguments = std::move(arguments);
  const BuiltinCall call{command, static_cast<CommandKind>(builtin.GetCommandKind()), run, receiver,
                         builtin.GetSecondTypeKeyword()};
  if (!ExecuteBuiltinCommand(call, result))
    return called;
  called.ok = true;
  called.text = std::move(result.text);
  called.list = std::move(result.texts);
  return called;
}

} // namespace zop
