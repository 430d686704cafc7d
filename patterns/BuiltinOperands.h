// How an operand of a built-in becomes a text: which variables and constants each place
// takes. The families check their operand counts themselves and evaluate each operand
// with one of these.
#pragma once

#include "patterns/CommandKind.h"
#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>

namespace zop {

// Each sets text to the operand's value: a variable's current value or a constant's text.
// False after reporting a refused operand (ERR_DECL_SCRIPT_MACRO_3 naming the keyword of
// kind) or why the variable has no value.

// A STREAM variable, a variable of a text-valued kind or an instance of STREAM; of the
// constants only a string.
bool EvaluateStreamOperand(const PatternElement& element, const PatternOperand& operand, CommandKind kind,
                           ExecutionContext& run, std::u16string& text);
// As a stream operand, and every constant: a number or boolean as written.
bool EvaluateTextOperand(const PatternElement& element, const PatternOperand& operand, CommandKind kind,
                         ExecutionContext& run, std::u16string& text);
// A STREAM, DISTANCE or STREAM-category variable or an instance of STREAM (no other
// text-valued kind); of the constants only a string.
bool EvaluateStrictStreamOperand(const PatternElement& element, const PatternOperand& operand, CommandKind kind,
                                 ExecutionContext& run, std::u16string& text);
// An INTEGER variable or an instance of INTEGER, or an integer constant.
bool EvaluateIntegerOperand(const PatternElement& element, const PatternOperand& operand, CommandKind kind,
                            ExecutionContext& run, std::u16string& text);

} // namespace zop
