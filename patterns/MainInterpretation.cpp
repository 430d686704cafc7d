// Running a parsed MAIN script: its parameters from the command line, one call frame,
// the built-in commands declared, then its declaration block.
#include "patterns/MainInterpretation.h"

#include "foundation/StringUtils.h"
#include "patterns/CommandKind.h"
#include "patterns/Executor.h"
#include "patterns/OutputFiles.h"
#include "patterns/MacroBody.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "patterns/SchemaPreparation.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/ReportedFullPath.h"
#include "runtime/RunState.h"
#include "variables/ElementaryVariables.h"

namespace zop {
namespace {

// Without a declaration block nothing can run; say so rather than fail silently.
void ReportMissingDeclarationBlock(CRunningBody& body) {
  DeclarationMessageLocation location;
  location.entityKind = static_cast<int>(body.GetEntityKind());
  location.entityName = body.GetCurrentSourceName();
  location.scriptName = body.GetMainNames().shortName;
  CMessage message(body.Twin(msg::ERR_DECL_SCRIPT_HEADER_6), location);
  message.Report();
}

// A variable declared anew in body's table (one there already is an error).
CVariable* DeclareNewVariable(CRunningBody& body, CRunningBody* main, const std::u16string& name,
                              const std::u16string& typeName) {
  int cache = -1;
  int typeCache = -1;
  return body.DeclareVariable(main, cache, typeCache, VariableKind::Unknown, true, name, typeName);
}

// A command-line value into a parameter: a folder path as SET_PATH would take it, any
// other value as its text. False after reporting.
bool SetCommandLineValue(CVariable& variable, const std::u16string& value, CRunningBody& body,
                         const GenerationRun& generation) {
  auto* directory = dynamic_cast<CVariableZOPDirectory*>(&variable);
  if (!directory) {
    variable.SetValue(value);
    return true;
  }
  directory->SetDefaultFolder(generation.mainScriptFolder);
  if (value.empty())
    return true;
  directory->SetFolderPath(value);
  return directory->Prepare(body);
}

// MAIN's parameters declared with the command-line values and entered in frame as the
// call's actuals. Parameters take the values by position; names are not compared.
bool DeclareMainParameters(const PatternElement& declaration, CRunningBody& body, GenerationRun& generation,
                           CallFrame& frame) {
  const std::vector<ArgumentRecord>& arguments = generation.arguments;
  for (std::size_t i = 0; i < declaration.parameters.size(); ++i) {
    const MacroParameter& parameter = declaration.parameters[i];
    CVariable* variable = DeclareNewVariable(body, generation.mainBody, u"AA_" + parameter.name, parameter.typeName);
    if (!variable)
      return false;
    const std::u16string value = i < arguments.size() ? arguments[i].value : std::u16string();
    if (!SetCommandLineValue(*variable, value, body, generation))
      return false;
    PatternOperand& operand = frame.actualOperands.emplace_back();
    operand.kind = variable->GetKind();
    operand.kindName = variable->GetKindName();
    operand.text = variable->GetName();
    operand.variable = variable;
  }
  return true;
}

// The console line that opens the run, with the script's full path where it is known.
void WriteInterpretingBanner(CRunningBody& body) {
  std::u16string path = body.GetCurrentSourceName();
  std::u16string full;
  if (GetReportedFullPath(path, full))
    path = full;
  std::u16string banner(76, u'_');
  banner += u"\n\nInterpreting " + GetEntityKindName(body.GetEntityKind()) + u" " + path + u"\n\n";
  WriteConsoleColored(banner, kColourWhite);
}

} // namespace

bool InterpretMain(CRunningBody& body, GenerationRun& generation, LoopStack& loops) {
  body.SetCurrentSource(body.GetFilePath(), body.GetFileName(), body.GetStreamName());
  int first = -1;
  int last = -1;
  const CPatternSchema& program = body.Program();
  if (!FindDeclarationBlock(program, first, last)) {
    ReportMissingDeclarationBlock(body);
    return false;
  }
  CallFrame frame = FrameFor(body);
  if (!DeclareMainParameters(program.GetCommands()[first], body, generation, frame))
    return false;
  CallStack calls;
  calls.push_back(std::move(frame));
  WriteInterpretingBanner(body);
  if (generation.askBeforeOverwrite && ConfirmOverwrite(generation) == kOverwriteAbort) {
    generation.aborted = true;
    return false;
  }
  if (!DeclareBuiltinCommands(body))
    return false;

  std::u16string output;
  output.reserve(2048);
  const Executor executor;
  ExecutionContext run{body, &output, loops, calls, generation, executor};
  // Nested macro bodies recurse through the executor: the first levels run here, the
  // deeper ones on a stack that holds the deepest nesting allowed.
  generation.levelsOnCallerStack = BodyLevelsOnCallerStack();
  const bool ok = RunBodyLevel(calls.size(), generation.levelsOnCallerStack,
                               [&] { return ExecuteCommandRange(first, last, run); });
  calls.pop_back();
  return ok;
}

bool DeclareBuiltinCommands(CRunningBody& body) {
  std::vector<const CommandKindRecord*> records;
  std::vector<std::u16string> names;
  for (const CommandKindRecord& record : CommandKindTable()) {
    if (record.HasKeyword()) {
      records.push_back(&record);
      names.emplace_back(record.keyword);
    }
    if (record.kind == CommandKind::cmd_mark_end)
      break;
  }
  const std::vector<CVariable*> variables = body.DeclareNewVariables(names, u"ZOP:STATIC");
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const CommandKindRecord& record = *records[i];
    CVariable* variable = variables[i];
    variable->SetCommandKind(static_cast<int>(record.kind));
    variable->SetSecondTypeKeyword(std::u16string(record.hint));
    variable->SetValueFlag(record.valueFlag != 0);
    variable->SetSecondCommandFlag(record.optionalValueFlag != 0);
  }
  return variables.size() == names.size();
}

} // namespace zop
