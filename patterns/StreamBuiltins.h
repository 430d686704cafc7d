// The stream built-ins: handlers of the built-in dispatcher (BuiltinCommands.h) and the
// text work they share.
#pragma once

#include "patterns/BuiltinCommands.h"

#include <array>
#include <string>
#include <vector>

namespace zop {

// REPLACE_STREAM(stream, old, new): every old replaced by new.
bool ReplaceInStream(const BuiltinCall& call, BuiltinResult& result);
// REPLACE2_STREAM(stream, begin, end, new): every span from begin to end replaced.
bool ReplaceSpansInStream(const BuiltinCall& call, BuiltinResult& result);

// DUMP(operand, ...): every top-level stream operand as its name, "::STREAM", a line
// end, its value and a line end; other operands add nothing. Each operand's text also
// goes to the console.
bool DumpStreams(const BuiltinCall& call, BuiltinResult& result);

// The operands of a stream built-in of kind as texts (those beyond its count empty).
// False after reporting a count or kind the built-in does not take.
bool EvaluateStreamOperands(const PatternElement& element, CommandKind kind,
                            const std::vector<PatternOperand>& operands, ExecutionContext& run,
                            std::array<std::u16string, 4>& texts);

// Every span from begin to the next end (both included) replaced; inserted text is
// never searched again. Both delimiters empty leaves the text as it is.
void ReplaceDelimitedSpans(std::u16string& text, const std::u16string& begin, const std::u16string& end,
                           const std::u16string& replacement);

} // namespace zop
