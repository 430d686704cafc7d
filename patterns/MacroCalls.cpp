// Calls: a command that calls a macro or a built-in, the binding of its arguments, and
// operands whose value comes from running what they name. PATTERN and SCRIPT macros
// are not built yet; only built-ins and directory methods run.
#include "patterns/MacroCalls.h"

#include "foundation/StringUtils.h"
#include "patterns/CommandKind.h"
#include "patterns/Expressions.h"
#include "patterns/PatternSchema.h"
#include "runtime/MessageIds.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"

namespace zop {
bool CallMacro(const PatternElement& command, ExecutionContext& run) {
  CPatternSchema& schema = run.schema;
  const std::u16string& name = command.macroName;
  CVariable* macro = FindMainVariable(run.generation.mainSchema, name, CacheCell(run, command.macroCache));
  if (!macro) {
    const std::u16string method = StripQualifier(name);
    if (method != name) {
      macro = FindMainVariable(run.generation.mainSchema, method, CacheCell(run, command.unqualifiedMacroCache));
      if (macro)
        macro->SetTypeKeyword(name.substr(0, name.size() - method.size() - 1));
    }
  }
  const VariableKind kind = macro ? macro->GetKind() : VariableKind::Unknown;
  if (kind != VariableKind::Script && kind != VariableKind::Pattern && kind != VariableKind::Static) {
    schema.ReportWithName(msg::ERR_DECL_SCRIPT_MACRO_1, name);
    return false;
  }
  if (kind != VariableKind::Static) {
    schema.ReportMissingImplementation(command.commandText);
    return false;
  }
  // In scripts a value must be assigned; in a pattern it is output.
  if (schema.IsScriptEntity() && macro->HasValueFlag()) {
    schema.ReportWithName(msg::ERR_DECL_SCRIPT_MACRO_4, macro->GetName());
    return false;
  }
  std::u16string text;
  std::vector<std::u16string> list;
  if (!CallBuiltinAsMacro(command, static_cast<CommandKind>(macro->GetCommandKind()), macro->GetTypeKeyword(),
                          macro->GetSecondTypeKeyword(), command.arguments, text, list, run))
    return false;
  run.output->append(text);
  return true;
}

bool EvaluateCallOperand(const PatternElement& command, CVariable& variable, std::vector<PatternOperand> arguments,
                         std::u16string& text, std::vector<std::u16string>& list, ExecutionContext& run) {
  CPatternSchema& schema = run.schema;
  text.clear();
  list.clear();
  switch (variable.GetKind()) {
  case VariableKind::Static:
    return CallBuiltinAsMacro(command, static_cast<CommandKind>(variable.GetCommandKind()), variable.GetTypeKeyword(),
                              variable.GetSecondTypeKeyword(), std::move(arguments), text, list, run);
  case VariableKind::Pattern:
  case VariableKind::Script: schema.ReportMissingImplementation(command.commandText); return false;
  default: return true;
  }
}

} // namespace zop
