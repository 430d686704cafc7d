// The stream built-ins: handlers of the built-in dispatcher (BuiltinCommands.h) and the
// text work they share. Each builds its result in one pass into a new text.
#pragma once

#include "patterns/BuiltinCall.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zop {

// The longest text LEFT_STREAM and RIGHT_STREAM pad to, in units.
inline constexpr std::size_t kMaxPaddedLength = std::size_t{1} << 28;

// REPLACE_STREAM(stream, old, new): every old replaced by new.
bool ReplaceInStream(const BuiltinCall& call, BuiltinResult& result);
// REPLACE2_STREAM(stream, begin, end, new): every span from begin to end replaced.
bool ReplaceSpansInStream(const BuiltinCall& call, BuiltinResult& result);
// MERGE_STREAM(stream, other, begin, end): see MergeStreams.
bool MergeStreamsCommand(const BuiltinCall& call, BuiltinResult& result);
// DELETE_STREAM(stream, text): every text removed.
bool DeleteFromStream(const BuiltinCall& call, BuiltinResult& result);
// CLEAR_STREAM(stream): see CollapseWhiteSpace.
bool ClearStream(const BuiltinCall& call, BuiltinResult& result);
// UPPERCASE_STREAM(stream) and LOWERCASE_STREAM(stream), unit by unit.
bool ChangeStreamCase(const BuiltinCall& call, BuiltinResult& result);
// LEFT_STREAM(stream, count) and RIGHT_STREAM(stream, count): see TakeLeft, TakeRight.
// A padded result longer than kMaxPaddedLength is refused (ERR_EXEC_ENVIRON_FATAL_1).
bool CutStream(const BuiltinCall& call, BuiltinResult& result);
// LENGTH_STREAM(stream): the number of units.
bool MeasureStream(const BuiltinCall& call, BuiltinResult& result);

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

// text rebuilt segment by segment, a segment being the text between one region (begin
// marker to end marker) and the next: a segment found in other at or after the last one
// taken brings other's text up to and including it (so other's regions survive); one
// that is not found follows the previous region's content. The markers of text are
// never copied, and the last region is not. Both markers empty: text unchanged.
std::u16string MergeStreams(const std::u16string& text, const std::u16string& other, const std::u16string& begin,
                            const std::u16string& end);

// text without white space and control units at its ends, and each inner run of them
// cut to its first unit.
std::u16string CollapseWhiteSpace(const std::u16string& text);

// count > 0: the first count units, padded with blanks on the right; count < 0: text
// without its first -count units; 0: "". TakeRight mirrors it from the end.
std::u16string TakeLeft(const std::u16string& text, std::int32_t count);
std::u16string TakeRight(const std::u16string& text, std::int32_t count);

// A count operand's text read as a decimal number, clamped to 32 bits.
std::int32_t ReadCount(const std::u16string& text);

} // namespace zop
