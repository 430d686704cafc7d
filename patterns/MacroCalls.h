// Calls: a command that calls a macro or a built-in, the binding of its arguments, and
// operands whose value comes from running what they name. PATTERN and SCRIPT macros are
// not built yet; built-ins and directory methods run.
#pragma once

#include "patterns/ArgumentBinding.h"
#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <vector>

namespace zop {

class CVariable;

// A macro-call command: the macro found in the main schema's table and run; its text
// goes to the output.
bool CallMacro(const PatternElement& command, ExecutionContext& run);
// A built-in called like a macro: the arguments bound, the dispatcher run.
bool CallBuiltinAsMacro(const PatternElement& command, CommandKind kind, const std::u16string& keyword,
                        const std::u16string& secondKeyword, std::vector<PatternOperand> arguments,
                        std::u16string& resultText, std::vector<std::u16string>& resultList, ExecutionContext& run);
// The value of an operand that names something to run (a built-in, a pattern or a
// script) with arguments.
bool EvaluateCallOperand(const PatternElement& command, CVariable& variable, std::vector<PatternOperand> arguments,
                         std::u16string& text, std::vector<std::u16string>& list, ExecutionContext& run);

} // namespace zop
