/*
 * Applies one binary operator to two operands that are held as text with a kind beside each.
 * EvaluateBinaryOperator first maps both kinds to the ones the operator works in, then lets the
 * left kind choose the text, integer, float or bool routine. Numbers are parsed from their text
 * for the calculation and written back as text afterwards. A comparison sets a truth flag and
 * leaves the result text empty, while other operators fill the result text. Undefined combinations
 * and division by zero come back as outcomes, and only EvaluateBinaryOperator turns them into
 * messages.
 */
#include "patterns/OperatorEvaluation.h"

#include "foundation/CharacterTests.h"
#include "foundation/Text16.h"
#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "platform/CharClass.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>
#include <utility>

namespace zop {
namespace {

using VK = VariableKind;

// Relies on the enum order: the comparison operators must stay together, with equal first and gte
// last.
bool IsComparison(Operator op) { return op >= Operator::cmd_operator_equal && op <= Operator::cmd_operator_gte; }

// A comparison by the sign of a three-way result.
bool Compare(Operator op, int order) {
  // Any operator not listed gets the >= test, so callers check IsComparison first.
  switch (op) {
  case Operator::cmd_operator_equal:
    return order == 0;
  case Operator::cmd_operator_lt:
    return order < 0;
  case Operator::cmd_operator_lte:
    return order <= 0;
  case Operator::cmd_operator_gt:
    return order > 0;
  default:
    return order >= 0;
  }
}

// The order is by UTF-16 code unit, not by number or language: "10" comes before "9", and "Z"
// before "a".
int TextOrder(const std::u16string& a, const std::u16string& b) { return a.compare(b) < 0 ? -1 : a == b ? 0 : 1; }

// Concatenation, assignment and text comparisons.
bool ApplyText(const std::u16string& left, Operator op, const std::u16string& right, std::u16string& result, bool& truth) {
  if (op == Operator::cmd_operator_assign) {
    result = right;
    return true;
  }
  if (op == Operator::cmd_operator_plus) {
    result = left + right;
    return true;
  }
  // Operators such as minus have no meaning for text; the false ends as an undefined operator in
  // EvaluateBinaryOperator.
  if (!IsComparison(op))
    return false;
  truth = Compare(op, TextOrder(left, right));
  return true;
}

// Keeps the low 32 bits, so 2147483647 + 1 becomes -2147483648.
std::int32_t Wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

} // namespace

// The order of a and b does not matter. Without a match common is left unset, so read it only
// after true.
bool CommonOperandKind(VariableKind a, VariableKind b, VariableKind& common) {
  struct Pair {
    VK a, b, common;
  };
  // Each unordered pair needs one row only. A constant paired with a variable kind takes the
  // variable's kind, but Integer with ConstantFloat widens to Float, so that 2 + 0.5 keeps its
  // fraction.
  static constexpr Pair kPairs[] = {
      {VK::ConstantInteger, VK::ConstantInteger, VK::ConstantInteger},
      {VK::ConstantInteger, VK::Integer, VK::Integer},
      {VK::ConstantInteger, VK::ConstantFloat, VK::ConstantFloat},
      {VK::ConstantInteger, VK::Float, VK::Float},
      {VK::Integer, VK::Integer, VK::Integer},
      {VK::Integer, VK::ConstantFloat, VK::Float},
      {VK::Integer, VK::Float, VK::Float},
      {VK::ConstantFloat, VK::ConstantFloat, VK::ConstantFloat},
      {VK::ConstantFloat, VK::Float, VK::Float},
      {VK::Float, VK::Float, VK::Float},
      {VK::Stream, VK::Stream, VK::Stream},
      {VK::Stream, VK::ConstantString, VK::Stream},
      {VK::ConstantString, VK::ConstantString, VK::ConstantString},
      {VK::Bool, VK::Bool, VK::Bool},
      {VK::Bool, VK::ConstantBool, VK::Bool},
      {VK::ConstantBool, VK::ConstantBool, VK::ConstantBool},
  };
  for (const Pair& pair : kPairs)
    if ((pair.a == a && pair.b == b) || (pair.a == b && pair.b == a)) {
      common = pair.common;
      return true;
    }
  return false;
}

// Reads the leading number and ignores the rest: " -12ab" gives -12, and text without digits gives
// 0.
std::int32_t ReadIntegerText(const std::u16string& text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpaceUnit(text[i]))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
    negative = text[i++] == u'-';
  std::int64_t value = 0;
  for (; i < text.size() && IsDecimalDigitUnit(text[i]); ++i) {
    // With the cap below, value is at most 2^32 before each step, so the product stays near 43
    // billion and cannot overflow 64 bits however long the text is.
    value = value * 10 + (text[i] - u'0');
    if (value > std::int64_t{1} << 32)
      value = std::int64_t{1} << 32; // far enough to clamp either way
  }
  value = negative ? -value : value;
  // Text out of range is clamped, unlike a calculated result, which wraps: "3000000000" reads as
  // 2147483647.
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

double ReadFloatText(const std::u16string& text) { return ParseCDouble(text); }

std::u16string IntegerText(std::int32_t value) { return ToText(value); }

// Text carries six significant digits at most, so precision is lost at each operation whose result
// is stored: 1234567 becomes "1.23457e+006".
std::u16string FloatText(double value) {
  const float single = static_cast<float>(value);
  if (std::isnan(single))
    return u"nan";
  if (std::isinf(single))
    return single < 0 ? u"-inf" : u"inf";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(single));
  std::string text = buffer;
  // Exponents have at least three digits.
  const std::size_t e = text.find('e');
  if (e != std::string::npos) {
    // Skips the 'e' and the sign, which %g always writes: "1e+20" splits into "1e+" and "20", and
    // becomes "1e+020".
    std::string digits = text.substr(e + 2);
    while (digits.size() < 3)
      digits.insert(digits.begin(), '0');
    text = text.substr(0, e + 2) + digits;
  }
  return std::u16string(text.begin(), text.end());
}

bool ApplyBoolOperator(const std::u16string& left, Operator op, const std::u16string& right, VariableKind rightKind,
                       std::u16string& result, bool& truth) {
  std::u16string r;
  // Only the right side is reduced to TRUE or FALSE here; left is compared as it stands.
  switch (rightKind) {
  case VK::Integer:
    r = ReadIntegerText(right) != 0 ? u"TRUE" : u"FALSE";
    break;
  case VK::Float:
    // The fraction is dropped before the test, so 0.5 counts as FALSE and 1.5 as TRUE.
    r = static_cast<std::int64_t>(ReadFloatText(right)) != 0 ? u"TRUE" : u"FALSE";
    break;
  case VK::Bool:
  case VK::ConstantBool:
    r = right;
    break;
  default:
    // For other kinds only emptiness counts, not what the text says.
    r = right.empty() ? u"FALSE" : u"TRUE";
    break;
  }
  switch (op) {
  case Operator::cmd_operator_assign:
    result = r;
    return true;
  case Operator::cmd_operator_or:
    result = left == u"FALSE" && r == u"FALSE" ? u"FALSE" : u"TRUE";
    return true;
  case Operator::cmd_operator_and:
    result = left == u"TRUE" && r == u"TRUE" ? u"TRUE" : u"FALSE";
    return true;
  default:
    if (!IsComparison(op))
      return false;
    // As text "FALSE" sorts before "TRUE", which gives the order of the two values.
    truth = Compare(op, TextOrder(left, r));
    return true;
  }
}

bool ApplyStreamOperator(const std::u16string& left, Operator op, const std::u16string& right, std::u16string& result,
                         bool& truth) {
  return ApplyText(left, op, right, result, truth);
}

bool ApplyTextOperator(VariableKind kind, const std::u16string& left, Operator op, const std::u16string& right,
                       std::u16string& result, bool& truth) {
  // The right side must fit the left kind for every operator, comparisons included. Left and a
  // joined result are not checked.
  switch (kind) {
  case VK::String:
    if (!HasNoBlank(right))
      return false;
    break;
  case VK::Identifier:
    if (!IsIdentifier(right))
      return false;
    break;
  case VK::WhiteSpaces:
    if (!IsBlank(right))
      return false;
    break;
  default:
    return false;
  }
  return ApplyText(left, op, right, result, truth);
}

ArithmeticOutcome ApplyIntegerOperator(const std::u16string& left, Operator op, const std::u16string& right,
                                       VariableKind rightKind, std::u16string& result, bool& truth) {
  if (rightKind != VK::Integer && rightKind != VK::ConstantInteger)
    return ArithmeticOutcome::Undefined;
  if (op == Operator::cmd_operator_assign) {
    // Assignment keeps the spelling: "007" stays "007", while "007" + "1" is calculated and gives
    // "8".
    result = right;
    return ArithmeticOutcome::Done;
  }
  const std::int64_t l = ReadIntegerText(left);
  const std::int64_t r = ReadIntegerText(right);
  if (IsComparison(op)) {
    truth = Compare(op, l < r ? -1 : l == r ? 0 : 1);
    return ArithmeticOutcome::Done;
  }
  std::int64_t value = 0;
  switch (op) {
  case Operator::cmd_operator_plus:
    value = l + r;
    break;
  case Operator::cmd_operator_minus:
    value = l - r;
    break;
  case Operator::cmd_operator_multiply:
    value = l * r;
    break;
  // Division truncates towards zero and the remainder takes the sign of the left side: -7 / 2
  // gives -3, and -7 % 2 gives -1.
  case Operator::cmd_operator_divide:
  case Operator::cmd_operator_modulo:
    if (r == 0)
      return ArithmeticOutcome::DivisionByZero;
    // In 64 bits the one overflowing case, the smallest value by -1, wraps like a sum.
    value = op == Operator::cmd_operator_divide ? l / r : l % r;
    break;
  default:
    return ArithmeticOutcome::Undefined;
  }
  // The 64-bit value holds any product of two 32-bit numbers exactly; only here is it cut: 65536 *
  // 65536 gives 0.
  result = IntegerText(Wrap(value));
  return ArithmeticOutcome::Done;
}

ArithmeticOutcome ApplyFloatOperator(const std::u16string& left, Operator op, const std::u16string& right,
                                     VariableKind rightKind, std::u16string& result, bool& truth) {
  std::u16string r = right;
  switch (rightKind) {
  case VK::Float:
  case VK::ConstantFloat:
    break;
  case VK::Stream:
  case VK::ConstantString:
  case VK::Integer:
  case VK::ConstantInteger:
    // Through EvaluateBinaryOperator only Stream and ConstantString get here, because an integer
    // kind beside a float has already become the common float kind.
    r = FloatText(ReadFloatText(right));
    break;
  default:
    return ArithmeticOutcome::Undefined;
  }
  if (op == Operator::cmd_operator_assign) {
    result = r;
    return ArithmeticOutcome::Done;
  }
  const double l = ReadFloatText(left);
  const double rv = ReadFloatText(r);
  if (IsComparison(op)) {
    // Numbers are compared, not their spelling, so "1.50" equals "1.5".
    const float difference = static_cast<float>(l - rv);
    truth = Compare(op, difference < 0 ? -1 : difference == 0 ? 0 : 1);
    return ArithmeticOutcome::Done;
  }
  double value = 0;
  switch (op) {
  case Operator::cmd_operator_plus:
    value = l + rv;
    break;
  case Operator::cmd_operator_minus:
    value = l - rv;
    break;
  case Operator::cmd_operator_multiply:
    value = l * rv;
    break;
  case Operator::cmd_operator_divide:
    if (rv == 0.0)
      return ArithmeticOutcome::DivisionByZero;
    value = l / rv;
    break;
  // Modulo ends here too: it is defined for integers only.
  default:
    return ArithmeticOutcome::Undefined;
  }
  result = FloatText(value);
  return ArithmeticOutcome::Done;
}

namespace {

// The kinds the operator works in: categories count as STREAM, then the pair's common kind.
std::pair<VK, VK> OperationKinds(VK leftKind, VK rightKind) {
  if (IsCategoryKind(leftKind))
    leftKind = VK::Stream;
  // Pattern and Static count as text on the right side only; as a left kind they stay as they are
  // and no operator applies.
  if (IsCategoryKind(rightKind) || rightKind == VK::Pattern || rightKind == VK::Static)
    rightKind = VK::Stream;
  VK common;
  // Without a common kind both stay as they are and the left one decides: a Stream "a" plus an
  // Integer "5" joins to "a5".
  if (CommonOperandKind(leftKind, rightKind, common))
    leftKind = rightKind = common;
  return {leftKind, rightKind};
}

} // namespace

// True promises that assigning would yield exactly right. The checks must match those in
// ApplyTextOperator. False promises nothing: an Integer assigned to an Integer is copied unchanged
// too.
bool AssignsTextUnchanged(VariableKind leftKind, VariableKind rightKind, const std::u16string& right) {
  switch (OperationKinds(leftKind, rightKind).first) {
  case VK::Stream:
  case VK::ConstantString:
    return true;
  case VK::String:
    return HasNoBlank(right);
  case VK::Identifier:
    return IsIdentifier(right);
  case VK::WhiteSpaces:
    return IsBlank(right);
  default:
    return false;
  }
}

OperatorResult EvaluateBinaryOperator(ExecutionContext& run, const std::u16string& left, VariableKind leftKind,
                                      Operator op, const std::u16string& right, VariableKind rightKind,
                                      std::u16string& result) {
  std::tie(leftKind, rightKind) = OperationKinds(leftKind, rightKind);
  // Cleared before the operands are read, so result must not be the same string as left or right.
  result.clear();
  bool truth = false;

  const auto outcome = [](bool done) { return done ? ArithmeticOutcome::Done : ArithmeticOutcome::Undefined; };
  ArithmeticOutcome applied = ArithmeticOutcome::Undefined;
  switch (leftKind) {
  case VK::Stream:
  case VK::ConstantString:
    applied = outcome(ApplyStreamOperator(left, op, right, result, truth));
    break;
  case VK::String:
  case VK::Identifier:
  case VK::WhiteSpaces:
    applied = outcome(ApplyTextOperator(leftKind, left, op, right, result, truth));
    break;
  case VK::Integer:
  case VK::ConstantInteger:
    applied = ApplyIntegerOperator(left, op, right, rightKind, result, truth);
    break;
  case VK::Float:
  case VK::ConstantFloat:
    applied = ApplyFloatOperator(left, op, right, rightKind, result, truth);
    break;
  case VK::Bool:
    applied = outcome(ApplyBoolOperator(left, op, right, rightKind, result, truth));
    break;
  // A left kind without a case keeps the outcome Undefined and is reported below.
  default:
    break;
  }
  CRunningBody& body = run.body;
  // Handled ahead of the HasFailed test, so this report is made even in a run that has already
  // failed.
  if (applied == ArithmeticOutcome::DivisionByZero) {
    body.ReportDivisionByZero();
    return {};
  }
  // After the run has failed, operators fail without a further message.
  if (run.generation.HasFailed())
    return {};
  if (applied == ArithmeticOutcome::Undefined) {
    ReportPatternExecError309(&body);
    return {};
  }
  // truth has meaning after a comparison only; "and" and "or" give their answer as text in result
  // and leave it false.
  return {true, truth};
}

} // namespace zop
