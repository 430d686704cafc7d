// What the parts of a running command call back into when they need the interpreter as a
// whole: running a range of commands (a macro's body, the inside of a declaration block),
// evaluating an expression inside an operand, running what an operand names, and running
// the commands embedded in a text. The parts sit below the units that do this work; they
// reach it through the run (ExecutionContext::interpreter), never through those units'
// headers. Implemented once, by the executor (Executor.h).
#pragma once

#include "patterns/OperandResults.h"
#include "patterns/PatternOperand.h"

#include <string>
#include <string_view>
#include <vector>

namespace zop {

struct ExecutionContext;
struct PatternElement;
class CVariable;

class CommandInterpreter {
public:
  // Runs commands first..last of run.body; a BEGIN runs its whole block.
  virtual bool ExecuteCommandRange(int first, int last, ExecutionContext& run) const = 0;
  // The value of the expression of command's side (see Expressions.h).
  virtual ResolvedOperand EvaluateExpression(const PatternElement& command, ExecutionContext& run,
                                             std::u16string& value, ResolveOptions options) const = 0;
  // The value of an operand that names a built-in, pattern or script to run (see MacroCalls.h).
  virtual CallValue EvaluateCallOperand(const PatternElement& command, CVariable& variable,
                                        std::u16string_view receiver, std::vector<PatternOperand> arguments,
                                        ExecutionContext& run) const = 0;
  // The texts of command under key with their embedded commands run, joined in text.
  virtual bool ExpandEmbeddedTexts(const PatternElement& command, std::u16string_view key,
                                   const std::vector<EmbeddedText>& texts, std::u16string& text,
                                   ExecutionContext& run) const = 0;

protected:
  ~CommandInterpreter() = default;
};

} // namespace zop
