// Calls: a command that calls a macro or a built-in, the binding of its arguments, and
// operands whose value comes from running what they name.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <vector>

namespace zop {

class CVariable;

// A built-in called like a macro: the arguments bound, the dispatcher run.
bool CallBuiltinAsMacro(const PatternElement& command, CommandKind kind, const std::wstring& keyword,
                        const std::wstring& secondKeyword, std::vector<PatternOperand> arguments,
                        std::wstring& resultText, std::vector<std::wstring>& resultList, ExecutionContext& run);

// Macro calls (built-ins and directory methods so far) and argument binding.
bool CallMacro(const PatternElement& command, ExecutionContext& run);

bool BindActualArguments(const PatternElement& command, std::vector<PatternOperand>& arguments, ExecutionContext& run,
                         bool skipOverlap);

bool EvaluateCallOperand(const PatternElement& command, CVariable& variable, std::vector<PatternOperand> arguments,
                         std::wstring& text, std::vector<std::wstring>& list, ExecutionContext& run);

} // namespace zop
