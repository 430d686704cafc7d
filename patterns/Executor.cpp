// The command executor: walks a schema's command array, hands each block to its driver
// and each single command to its handler. Every operation returns false to stop the run;
// the first one that fails has reported why.
#include "patterns/Executor.h"

#include "foundation/StringUtils.h"
#include "patterns/Assignments.h"
#include "patterns/BuiltinCommands.h"
#include "patterns/CommandKind.h"
#include "patterns/ConditionPreparation.h"
#include "patterns/PatternSchemaCondition.h"
#include "patterns/DeclarationBlocks.h"
#include "patterns/Declarations.h"
#include "patterns/EmbeddedCommands.h"
#include "patterns/Expressions.h"
#include "patterns/LoopPreparation.h"
#include "patterns/MacroBody.h"
#include "patterns/MacroCalls.h"
#include "patterns/OperandEvaluation.h"
#include "patterns/PatternParser.h"
#include "patterns/PatternSchema.h"
#include "patterns/PatternSchemaCondition.h"
#include "patterns/RunningBody.h"
#include "runtime/GeneratorMain.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "variables/PatternSchemaLoop.h"


namespace zop {
namespace {

} // namespace

// Both ends are inclusive, and a range whose last lies before first runs nothing and succeeds. A
// block with BEGIN at 4 and END at 5 asks for 5..4, so empty blocks need no special case.
bool ExecuteCommandRange(int first, int last, ExecutionContext& run) {
  CRunningBody& body = run.body;
  // The step is left to the body of the loop, because a block moves i by its whole length. The
  // cancel test above each command also ends long loops, whose bodies come through here.
  for (int i = first; i <= last;) {
    // A canceled run stops here, the cancel message said; an aborted one says nothing.
    if (CancelRequested() || run.generation.aborted)
      return false;
    if (run.program.GetCommands()[i].beginEndMarker == BlockMarker::cmd_begin) {
      const int end = run.program.FindBlockEnd(i);
      if (end < 0) {
        // A BEGIN without END never passes the checks; running on would loop for ever.
        MessageLocation location = body.GetSourceLocation();
        location.commandText = u"FindBlockEnd";
        CMessage(msg::ERR_EXEC_ENVIRON_FATAL_1, location).Report();
        return false;
      }
      if (!ExecuteBlock(i, end, run))
        return false;
      // With BEGIN at 3 and END at 7 the walk goes on at 8; ExecuteBlock has dealt with everything
      // between, nested blocks included.
      i = end + 1;
      continue;
    }
    if (!ExecuteCommand(i, run))
      return false;
    ++i;
  }
  return true;
}

bool ExecuteBlock(int begin, int end, ExecutionContext& run) {
  CRunningBody& body = run.body;
  // Set before any preparation, so that a failure there is located at the BEGIN and not at the
  // command that ran before.
  body.SetCurrentLine(run.program.GetCommands()[begin].line);
  switch (run.program.GetCommands()[begin].elementKind) {
  case ElementKind::cmd_kind_begin_end_loop_list_condition:
  case ElementKind::cmd_kind_begin_end_loop_list: {
    auto loop = std::make_unique<CPatternSchemaLoop>();
    loop->runner = &body;
    // The stack holds a plain pointer while the unique_ptr owns the loop, so the entry must be
    // popped before this case is left. The loop is pushed first because PrepareLoop and Start are
    // handed the stack with it on top.
    run.loops.push_back(loop.get());
    // Start is reached only if the preparation succeeded. A failure in either one skips the while
    // and still arrives at pop_back.
    bool ok = PrepareLoop(body, begin, *loop, run.loops) && loop->Start(run.loops);
    while (ok && !loop->IsFinished()) {
      if (!loop->HasCondition())
        ok = ExecuteCommandRange(begin + 1, end - 1, run);
      // Leaves by break and not by return, so that the loop comes off the stack on failure too.
      if (!ok)
        break;
      loop->StoreCurrentElements();
      ok = loop->Next(run.loops);
    }
    run.loops.pop_back();
    return ok;
  }
  case ElementKind::cmd_kind_begin_end_if_condition: {
    // One condition a block run: a macro the condition calls may run IF blocks of its own.
    CPatternSchemaCondition condition;
    if (!PrepareIfCondition(begin, condition, run))
      return false;
    const ConditionResult result = EvaluateCondition(begin, condition, run);
    // Only an error stops the run. A condition that is not true skips the block and counts as
    // success, so the walk continues after its END.
    if (result == ConditionResult::condition_error)
      return false;
    if (result != ConditionResult::condition_true)
      return true;
    return ExecuteCommandRange(begin + 1, end - 1, run);
  }
  case ElementKind::cmd_kind_begin_end_verb_constant_string: return ExecuteVerbatimStringBlock(begin, end, run);
  case ElementKind::cmd_kind_begin_end_verb_stream: return ExecuteVerbatimStreamBlock(begin, end, run);
  case ElementKind::cmd_kind_begin_end_declare_macro: return ExecuteDeclarationBlock(begin, end, run);
  default: return false;
  }
}

bool ExecuteCommand(int index, ExecutionContext& run) {
  CRunningBody& body = run.body;
  // Handlers report through the body, which takes its place from this line, so it must be current
  // before any of them starts.
  body.SetCurrentLine(run.program.GetCommands()[index].line);
  switch (run.program.GetCommands()[index].elementKind) {
  case ElementKind::cmd_kind_placeholder_normal: return ExecutePlaceholderCommand(index, run);
  case ElementKind::cmd_kind_placeholder_identifier: return ExecuteIdentifierPlaceholder(index, run);
  case ElementKind::cmd_kind_placeholder_expression: return ExecuteExpressionPlaceholder(index, run);
  case ElementKind::cmd_kind_variable_operand1_type_operand2: return ExecuteDeclareAndAssign(index, run);
  case ElementKind::cmd_kind_variable_operand1_operand2: return ExecuteAssignCommand(index, run);
  case ElementKind::cmd_kind_variable_operand1_type: return ExecuteDeclaration(index, run);
  // A macro command has two forms: a literal one must first be expanded and parsed to learn what
  // it calls, while a plain one is called directly.
  case ElementKind::cmd_kind_macro:
    if (run.program.GetCommands()[index].command == CommandKind::cmd_literal_macro)
      return ExecuteLiteralMacro(index, run);
    return CallMacro(run.program.GetCommands()[index], run);
  case ElementKind::cmd_kind_stream: return ExecuteStreamCommand(index, run);
  // These have nothing to run or write, but must succeed, since false would end the whole run.
  case ElementKind::cmd_kind_dummy_stream:
  case ElementKind::cmd_kind_new_comment: return true;
  default: return false;
  }
}

// The literal's text names the call; it may hold placeholders, so it is expanded and
// parsed on every run and the command itself never changes.
bool ExecuteLiteralMacro(int index, ExecutionContext& run) {
  CRunningBody& body = run.body;
  const PatternElement& literal = run.program.GetCommands()[index];
  std::u16string text;
  if (!ExpandEmbeddedTexts(literal, u"LITERALMACRO", literal.embeddedTexts, text, run))
    return false;
  // The dollar signs make the text parse as a placeholder, and doubled quotes become single ones:
  // Call(""a"") turns into $Call("a")$.
  text = ReplaceAll(u"$" + text + u"$", u"\"\"", u"\"");
  CPatternParser parser;
  std::unique_ptr<CPatternSchema> parsed;
  // The order of the tests matters: parsed is looked at only after a successful parse, and its
  // commands only once it is known not to be null. Texts in the call's own arguments are then
  // parsed, as the call was not there when the schema was loaded.
  if (!parser.ParsePatternText(static_cast<int>(body.GetEntityKind()), text, parsed, body,
                               body.GetCurrentSourceName()) ||
      !parsed || parsed->GetCommands().empty() || !ResolveEmbeddedTexts(body, *parsed))
    return false;
  // The call is the parsed command, named as the literal was written and run here; the
  // parsed body is gone after it.
  PatternElement& call = parsed->MutableCommands().front();
  // Messages about the call should point to the literal in the source, not to the short text
  // parsed here. The reference leads into parsed, which therefore has to live until CallMacro
  // returns.
  call.commandText = literal.commandText;
  call.placeholderText = literal.placeholderText;
  call.line = literal.line;
  call.fileName = literal.fileName;
  call.sourceName = literal.sourceName;
  return CallMacro(call, run);
}

bool ExecutePlaceholderCommand(int index, ExecutionContext& run) {
  CRunningBody& body = run.body;
  const PatternElement& command = run.program.GetCommands()[index];
  // A kind outside the built-ins names nothing the run knows; a built-in that fails has
  // said why.
  if (!IsBuiltinCommandKind(command.command)) {
    body.ReportUndeclaredVariable(command.commandText);
    return false;
  }
  BuiltinResult result;
  const bool ok = ExecuteBuiltinCommand(command, command.command, result, run);
  // The marker replaces whatever text the built-in gave; the result is used only if the built-in
  // succeeded.
  if (command.command == CommandKind::cmd_continueline)
    result.text = run.generation.continueLineMarker;
  if (!ok)
    return false;
  // Line-control commands do not count as written text. The flag is read by the next
  // ExecuteStreamCommand, which keeps the blanks of the current line when it is set.
  if (!result.text.empty() && command.command != CommandKind::cmd_newline &&
      command.command != CommandKind::cmd_continueline)
    run.placeholderWroteText = true;
  if (command.alternativeResult)
    run.output->append(result.alternativeText);
  else
    run.output->append(result.text);
  return true;
}

bool ExecuteStreamCommand(int index, ExecutionContext& run) {
  CRunningBody& body = run.body;
  // Leaves before the output and placeholderWroteText are touched.
  if (body.IsScriptEntity())
    return true;
  // Room for a text changed by the line-end rule; declared here so that it lives as long as the
  // reference taken next.
  std::u16string adjusted;
  const std::u16string& text = ApplyLineEndRule(run.lineEnds, index, run.program.GetCommands()[index].streamText, adjusted);
  if (text.empty())
    return true;
  std::u16string& output = *run.output;
  // The current line begins after the last line feed, or at 0 without one. For an output of "a",
  // CR, LF and two blanks, the line feed is at 2 and the line starts at 3.
  const std::size_t lineStart = output.rfind(u'\n') == std::u16string::npos ? 0 : output.rfind(u'\n') + 1;
  bool lineHasContent = false;
  for (std::size_t i = lineStart; i < output.size() && !lineHasContent; ++i)
    lineHasContent = !IsBlankOrControl(output[i]);
  // Only the first line end of a text can close a line that was begun by earlier commands. Later
  // ones are blank lines written on purpose and are kept, which is why lineHasContent need not be
  // reset after a line end.
  bool firstLineEnd = true;
  for (char16_t c : text) {
    if (c != u'\n') {
      output.push_back(c);
      lineHasContent = lineHasContent || !IsBlankOrControl(c);
      continue;
    }
    // Take an output ending in a line feed and two blanks, with a text of a line feed and b. If no
    // placeholder wrote anything, the blanks are removed, no line end is added, and b starts at
    // the beginning of that line.
    if (firstLineEnd && !lineHasContent) {
      // A line of commands and blanks only leaves no line behind.
      if (!run.placeholderWroteText)
        while (!output.empty() && output.back() != u'\n' && IsBlankOrControl(output.back()))
          output.pop_back();
    } else {
      output.append(u"\r\n");
    }
    firstLineEnd = false;
  }
  // The flag covers one stretch up to a text; an empty text returned earlier and leaves it
  // standing for the next.
  run.placeholderWroteText = false;
  return true;
}

bool Executor::ExecuteCommandRange(int first, int last, ExecutionContext& run) const {
  // The zop:: is needed: the bare name would find this member first and call itself without end.
  // The same holds for the forwarding methods below.
  return zop::ExecuteCommandRange(first, last, run);
}

ResolvedOperand Executor::EvaluateExpression(const PatternElement& command, ExecutionContext& run,
                                             std::u16string& value, ResolveOptions options) const {
  return zop::EvaluateExpression(command, run, value, options);
}

CallValue Executor::EvaluateCallOperand(const PatternElement& command, CVariable& variable,
                                        std::u16string_view receiver, std::vector<PatternOperand> arguments,
                                        ExecutionContext& run) const {
  // The arguments arrived by value, so they are moved on and not copied a second time.
  return zop::EvaluateCallOperand(command, variable, receiver, std::move(arguments), run);
}

bool Executor::ExpandEmbeddedTexts(const PatternElement& command, std::u16string_view key,
                                   const std::vector<EmbeddedText>& texts, std::u16string& text,
                                   ExecutionContext& run) const {
  return zop::ExpandEmbeddedTexts(command, key, texts, text, run);
}

} // namespace zop
