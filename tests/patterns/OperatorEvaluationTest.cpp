#include "patterns/OperatorEvaluation.h"
#include "patterns/PatternSchema.h"
#include "runtime/MessageIds.h"
#include "tests/variables/VariableTestSupport.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

using VK = VariableKind;

constexpr Operator kAssign = Operator::cmd_operator_assign, kPlus = Operator::cmd_operator_plus,
                   kMinus = Operator::cmd_operator_minus, kDivide = Operator::cmd_operator_divide,
                   kMultiply = Operator::cmd_operator_multiply, kModulo = Operator::cmd_operator_modulo,
                   kOr = Operator::cmd_operator_or, kAnd = Operator::cmd_operator_and,
                   kEqual = Operator::cmd_operator_equal, kLess = Operator::cmd_operator_lt,
                   kGreaterEqual = Operator::cmd_operator_gte;

class OperatorEvaluation : public test::MessageFixture {
protected:
  OperatorEvaluation() { schema.SetEntityKind(EntityKind::MainScript); }
  CPatternSchema schema;
};

struct Case {
  std::wstring left;
  VK leftKind;
  Operator op;
  std::wstring right;
  VK rightKind;
  bool ok;
  std::wstring result; // or "T"/"F" for a comparison
  int id = 0;          // the message of a failure
};

TEST_F(OperatorEvaluation, ValuesByTheLeftKind) {
  const Case cases[] = {
      {L"7", VK::Integer, kMinus, L"10", VK::Integer, true, L"-3"},
      {L"7", VK::Integer, kDivide, L"2", VK::ConstantInteger, true, L"3"},
      {L"-7", VK::Integer, kDivide, L"2", VK::Integer, true, L"-3"},
      {L"-7", VK::Integer, kModulo, L"2", VK::Integer, true, L"-1"},
      {L"7", VK::Integer, kModulo, L"-2", VK::Integer, true, L"1"},
      {L"12abc", VK::Integer, kPlus, L"1", VK::Integer, true, L"13"},
      {L"abc", VK::Integer, kPlus, L"1", VK::Integer, true, L"1"},
      {L"2147483647", VK::Integer, kPlus, L"1", VK::Integer, true, L"-2147483648"}, // wraps
      {L"99999999999", VK::Integer, kPlus, L"0", VK::Integer, true, L"2147483647"}, // reads clamped
      {L"-2147483648", VK::Integer, kDivide, L"-1", VK::Integer, true, L"-2147483648"},
      {L"-2147483648", VK::Integer, kModulo, L"-1", VK::Integer, true, L"0"},
      {L"1", VK::Integer, kPlus, L"0.5", VK::Float, true, L"1.5"}, // promoted to FLOAT
      {L"1", VK::Integer, kPlus, L"x", VK::Stream, false, L"", msg::ERR_DECL_SCRIPT_VAR_9},
      {L"1", VK::Float, kDivide, L"3", VK::Float, true, L"0.333333"},
      {L"1e7", VK::Float, kPlus, L"0", VK::Float, true, L"1e+007"},
      {L"1", VK::Float, kPlus, L"1.23456789", VK::Stream, true, L"2.23457"}, // converted first
      {L"3e38", VK::Float, kMultiply, L"10", VK::Float, true, L"inf"},
      {L"5", VK::Float, kModulo, L"2", VK::Float, false, L"", msg::ERR_DECL_SCRIPT_VAR_9},
      {L"TRUE", VK::Bool, kAnd, L"true", VK::Bool, true, L"FALSE"},  // case matters
      {L"TRUE", VK::Bool, kAnd, L"true", VK::Stream, true, L"TRUE"}, // a text is true
      {L"FALSE", VK::Bool, kOr, L"x", VK::Bool, true, L"TRUE"},
      {L"x", VK::Bool, kAssign, L"0.9", VK::Float, true, L"FALSE"},
      {L"x", VK::Bool, kAssign, L"0", VK::ConstantInteger, true, L"TRUE"},
      {L"ab", VK::Stream, kPlus, L"3", VK::Integer, true, L"ab3"},
      {L"ab", VK::Stream, kMinus, L"3", VK::Integer, false, L"", msg::ERR_DECL_SCRIPT_VAR_9},
      {L"", VK::String, kAssign, L"a b", VK::Stream, false, L"", msg::ERR_DECL_SCRIPT_VAR_9},
      {L"", VK::Identifier, kAssign, L"9x", VK::Stream, false, L"", msg::ERR_DECL_SCRIPT_VAR_9},
      {L"", VK::WhiteSpaces, kAssign, L" x", VK::Stream, false, L"", msg::ERR_DECL_SCRIPT_VAR_9},
      {L"", VK::WhiteSpaces, kAssign, L" \t", VK::Stream, true, L" \t"},
      {L"TRUE", VK::ConstantBool, kEqual, L"TRUE", VK::ConstantBool, false, L"", msg::ERR_DECL_SCRIPT_VAR_9},
      {L"abc", VK::Sequence, kPlus, L"d", VK::Static, true, L"abcd"}, // categories count as STREAM
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left.begin(), c.left.end()) + " " + std::to_string(ToInt(c.op)) + " " +
                 std::string(c.right.begin(), c.right.end()));
    test::StateGuard fresh; // no error counted before
    std::wstring result = L"stale";
    bool truth = true;
    EXPECT_EQ(EvaluateBinaryOperator(schema, c.left, c.leftKind, c.op, c.right, c.rightKind, result, truth), c.ok);
    if (c.ok) {
      EXPECT_EQ(result, c.result);
    } else {
      EXPECT_EQ(LastId(), c.id);
    }
    EXPECT_FALSE(truth);
  }
}

TEST_F(OperatorEvaluation, ComparisonsSetTheTruthFlag) {
  const Case cases[] = {
      {L"ab", VK::Stream, kLess, L"abc", VK::Stream, true, L"T"},
      {L"B", VK::Stream, kLess, L"a", VK::Stream, true, L"T"}, // code units, no case folding
      {L"10", VK::Integer, kLess, L"9", VK::Integer, true, L"F"},
      {L"1e-50", VK::Float, kEqual, L"0", VK::Float, true, L"T"}, // the difference in single precision
      {L"FALSE", VK::Bool, kGreaterEqual, L"", VK::Stream, true, L"T"},    // "" reads as FALSE
      {L"Red", VK::Identifier, kEqual, L"Red", VK::ConstantString, true, L"T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left.begin(), c.left.end()));
    test::StateGuard fresh;
    std::wstring result;
    bool truth = false;
    ASSERT_TRUE(EvaluateBinaryOperator(schema, c.left, c.leftKind, c.op, c.right, c.rightKind, result, truth));
    EXPECT_EQ(truth, c.result == L"T");
    EXPECT_EQ(result, L"");
  }
}

TEST_F(OperatorEvaluation, DivisionByZeroAndEarlierErrors) {
  std::wstring result;
  bool truth = false;
  EXPECT_FALSE(EvaluateBinaryOperator(schema, L"5", VK::Integer, kDivide, L"abc", VK::Integer, result, truth));
  EXPECT_EQ(LastId(), msg::ERR_EXEC_SCRIPT_VAR_1);
  EXPECT_EQ(Errors(), 1); // no ERR_DECL_SCRIPT_VAR_9 after it
  // Once an error is counted, every evaluation fails quietly.
  EXPECT_FALSE(EvaluateBinaryOperator(schema, L"1", VK::Integer, kPlus, L"1", VK::Integer, result, truth));
  EXPECT_EQ(Errors(), 1);

  CPatternSchema pattern;
  pattern.SetEntityKind(EntityKind::MacroPattern);
  test::StateGuard fresh;
  EXPECT_FALSE(EvaluateBinaryOperator(pattern, L"1", VK::Float, kDivide, L"0", VK::Float, result, truth));
  EXPECT_EQ(LastId(), msg::ERR_EXEC_PATTERN_VAR_1);
}

} // namespace
} // namespace zop
