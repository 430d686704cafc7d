// Calls: a command that calls a macro or a built-in, and operands whose value comes from
// running what they name. A PATTERN or SCRIPT macro runs as a running instance of its
// prepared schema (MacroBody.h).
#pragma once

#include "patterns/OperandResults.h"
#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zop {

class CPatternSchema;
class CVariable;

// A macro-call command: the macro found (the running body's table first, then the main
// body's, then the name without its qualifier) and run; its text goes to the output.
bool CallMacro(const PatternElement& command, ExecutionContext& run);
// One call of the prepared macro for command, in a running body of its own: the trace
// lines, the arguments bound, the body run. callText is what the "Call" line shows.
bool RunMacroInstance(const PatternElement& command, std::shared_ptr<const CPatternSchema> macro,
                      const std::u16string& callText, ExecutionContext& run);
// "Call" (call true) or "Return" and the name, on the console and in the run log.
void TraceMacroCall(const std::u16string& name, bool call);
// A bound argument that is a member of a list element takes the value of the element
// its loop stands on.
bool RefreshListMemberArguments(const PatternElement& command, const std::vector<PatternOperand>& arguments,
                                ExecutionContext& run);
// The built-in builtin called like a macro, a method on receiver ("dir" of "dir:FILE",
// empty for none): the arguments bound, the dispatcher run.
CallValue CallBuiltinAsMacro(const PatternElement& command, const CVariable& builtin, std::u16string_view receiver,
                             std::vector<PatternOperand> arguments, ExecutionContext& run);
// The value of an operand that names something to run (a built-in, a pattern or a
// script) with arguments; for a macro, the text its call wrote. A built-in runs on
// receiver; a variable that runs nothing gives an empty value.
CallValue EvaluateCallOperand(const PatternElement& command, CVariable& variable, std::u16string_view receiver,
                              std::vector<PatternOperand> arguments, ExecutionContext& run);

} // namespace zop
