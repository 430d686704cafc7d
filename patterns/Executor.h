// The command executor: walks a schema's commands, hands each block to its driver and
// each single command to its handler.
// 
// Every function of the interpreter (this unit and the ones beside it) takes the run's
// ExecutionContext: the schema whose body runs is run.body, whose commands are read and
// never written. A false return means that the failure has been reported (or, where a
// function says so, that nothing needs saying); it travels up to the start of the run.
#pragma once

#include "patterns/CommandInterpreter.h"
#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

namespace zop {

// Runs commands first..last of run.body; a BEGIN runs its whole block.
bool ExecuteCommandRange(int first, int last, ExecutionContext& run);
// The block from the BEGIN at begin to its END: a loop, an IF, a verbatim text or the
// declaration block.
bool ExecuteBlock(int begin, int end, ExecutionContext& run);
// One command that is not a BEGIN.
bool ExecuteCommand(int index, ExecutionContext& run);
// A built-in placeholder writes its result (or its marker) into the output.
bool ExecutePlaceholderCommand(int index, ExecutionContext& run);
// A text of a PATTERN goes to the output with CR LF line ends; a line that holds only
// commands and blanks leaves nothing. Texts of scripts write nothing.
bool ExecuteStreamCommand(int index, ExecutionContext& run);
// A call whose name is a text with placeholders: expanded, parsed, then called.
bool ExecuteLiteralMacro(int index, ExecutionContext& run);

// The interpreter the parts of a command call back into: this unit's command walk and the
// expression, call and embedded-text evaluations of the units below it. Holds nothing; a
// run makes one where it starts.
class Executor final : public CommandInterpreter {
public:
  bool ExecuteCommandRange(int first, int last, ExecutionContext& run) const override;
  ResolvedOperand EvaluateExpression(const PatternElement& command, ExecutionContext& run, std::u16string& value,
                                     ResolveOptions options) const override;
  CallValue EvaluateCallOperand(const PatternElement& command, CVariable& variable, std::u16string_view receiver,
                                std::vector<PatternOperand> arguments, ExecutionContext& run) const override;
  bool ExpandEmbeddedTexts(const PatternElement& command, std::u16string_view key,
                           const std::vector<EmbeddedText>& texts, std::u16string& text,
                           ExecutionContext& run) const override;
};

} // namespace zop
