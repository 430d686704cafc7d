// Binary operators on values that travel as texts with their kinds: numbers are parsed
// out of the texts, computed and written back. INTEGER is 32-bit and wraps; FLOAT
// computes in double and keeps single precision.
#pragma once

#include "patterns/CommandKind.h"
#include "patterns/ExecutionContext.h"
#include "variables/VariableKind.h"

#include <cstdint>
#include <string>

namespace zop {

// The kind both operands take for an operation; a pair the promotion table does not
// list keeps its kinds (false).
bool CommonOperandKind(VariableKind a, VariableKind b, VariableKind& common);

// Numbers in texts. An integer is read like strtol in base 10 (white space, sign,
// digits; none gives 0; clamped to 32 bits); a floating value like strtod.
std::int32_t ReadIntegerText(const std::u16string& text);
double ReadFloatText(const std::u16string& text);
std::u16string IntegerText(std::int32_t value);
// Single precision, six significant digits, the shorter of fixed and scientific
// notation, exponents with three digits ("1e+007"); "inf", "-inf" and "nan" otherwise.
std::u16string FloatText(double value);

// The typed operators that need no schema: false when the operator or the right
// operand does not fit. Comparisons set truth; the others write result.
bool ApplyBoolOperator(const std::u16string& left, Operator op, const std::u16string& right, VariableKind rightKind,
                       std::u16string& result, bool& truth);
bool ApplyStreamOperator(const std::u16string& left, Operator op, const std::u16string& right, std::u16string& result,
                         bool& truth);
// STRING, IDENTIFIER and WHITESPACES: the right text must suit the kind.
bool ApplyTextOperator(VariableKind kind, const std::u16string& left, Operator op, const std::u16string& right,
                       std::u16string& result, bool& truth);

// What a binary operator gave: a comparison's truth; the others write result.
struct OperatorResult {
  bool ok = false;
  bool truth = false;
  explicit operator bool() const { return ok; }
};
// One binary operator (110 to 122) on two values with their kinds: categories count
// as STREAM, the pair's common kind is taken, the left kind chooses the operator.
// False after a division by zero's report, and after ERR_DECL_SCRIPT_VAR_9/
// ERR_DECL_PATTERN_VAR_9 for an operator the kinds lack; always, and with no message but
// the division's, once run has failed before. Messages carry run.body's location.
OperatorResult EvaluateBinaryOperator(ExecutionContext& run, const std::u16string& left, VariableKind leftKind,
                                      Operator op, const std::u16string& right, VariableKind rightKind,
                                      std::u16string& result);
// Whether "=" between these kinds gives the right text as it stands, with no error: a
// STREAM, or a STRING, IDENTIFIER or WHITESPACES that the text suits.
bool AssignsTextUnchanged(VariableKind leftKind, VariableKind rightKind, const std::u16string& right);
// The 32-bit INTEGER and the FLOAT operators; a division by zero is their own outcome,
// for the caller to report.
enum class ArithmeticOutcome { Done, Undefined, DivisionByZero };
ArithmeticOutcome ApplyIntegerOperator(const std::u16string& left, Operator op, const std::u16string& right,
                                       VariableKind rightKind, std::u16string& result, bool& truth);
ArithmeticOutcome ApplyFloatOperator(const std::u16string& left, Operator op, const std::u16string& right,
                                     VariableKind rightKind, std::u16string& result, bool& truth);

} // namespace zop
