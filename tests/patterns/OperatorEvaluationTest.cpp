/*
 * Runs EvaluateBinaryOperator and AssignsTextUnchanged over tables of operand texts with their
 * kinds, and checks the result text, the truth flag and the message left behind. The operands
 * arrive as text with a kind beside each, so the rows show how a kind decides the way a text is
 * read. The evaluations work on the fixture's run, whose generation object and the process-wide
 * cancel flag decide whether the run counts as failed. A test that sets either one must clear it
 * again before it expects an evaluation to succeed.
 */
#include "patterns/Executor.h"
#include "patterns/OperatorEvaluation.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/GeneratorMain.h"
#include "runtime/MessageIds.h"
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

using VK = VariableKind;

// Short names keep each table row below on one line.
constexpr Operator kAssign = Operator::cmd_operator_assign, kPlus = Operator::cmd_operator_plus,
                   kMinus = Operator::cmd_operator_minus, kDivide = Operator::cmd_operator_divide,
                   kMultiply = Operator::cmd_operator_multiply, kModulo = Operator::cmd_operator_modulo,
                   kOr = Operator::cmd_operator_or, kAnd = Operator::cmd_operator_and,
                   kEqual = Operator::cmd_operator_equal, kLess = Operator::cmd_operator_lt,
                   kGreaterEqual = Operator::cmd_operator_gte;

// The run is built from the members above it, so they must stay declared before it. It refers to
// generation rather than copying it: setting generation.errorReported in a test changes what the
// next evaluation sees.
class OperatorEvaluation : public test::MessageFixture {
protected:
  // The entity kind selects the message family. A main script reports the SCRIPT ids expected in
  // the tables, while a pattern body reports the PATTERN ones, as the division test shows.
  OperatorEvaluation() { schema.SetEntityKind(EntityKind::MainScript); }
  CRunningBody schema;
  LoopStack loops;
  CallStack calls;
  GenerationRun generation;
  const Executor executor;
  std::u16string output;
  ExecutionContext run{schema, &output, loops, calls, generation, executor};
};

// One row for both the value table and the comparison table. Rows that succeed leave out id, which
// is read only when ok is false.
struct Case {
  std::u16string left;
  VK leftKind;
  Operator op;
  std::u16string right;
  VK rightKind;
  bool ok;
  std::u16string result; // or "T"/"F" for a comparison
  int id = 0;          // the message of a failure
};

// The left kind chooses the arithmetic, except that INTEGER with a FLOAT on the right is promoted.
// Integer division cuts toward zero and the remainder takes the sign of the left operand: -7 / 2
// is -3, so -7 % 2 is -7 - (-3 * 2) = -1, and 7 % -2 is 1. A text is read as a number up to its
// first unfit character, so "12abc" counts as 12 and "abc" as 0.
TEST_F(OperatorEvaluation, ValuesByTheLeftKind) {
  const Case cases[] = {
      {u"7", VK::Integer, kMinus, u"10", VK::Integer, true, u"-3"},
      {u"7", VK::Integer, kDivide, u"2", VK::ConstantInteger, true, u"3"},
      {u"-7", VK::Integer, kDivide, u"2", VK::Integer, true, u"-3"},
      {u"-7", VK::Integer, kModulo, u"2", VK::Integer, true, u"-1"},
      {u"7", VK::Integer, kModulo, u"-2", VK::Integer, true, u"1"},
      {u"12abc", VK::Integer, kPlus, u"1", VK::Integer, true, u"13"},
      {u"abc", VK::Integer, kPlus, u"1", VK::Integer, true, u"1"},
      {u"2147483647", VK::Integer, kPlus, u"1", VK::Integer, true, u"-2147483648"}, // wraps
      {u"99999999999", VK::Integer, kPlus, u"0", VK::Integer, true, u"2147483647"}, // reads clamped
      {u"-2147483648", VK::Integer, kDivide, u"-1", VK::Integer, true, u"-2147483648"},
      {u"-2147483648", VK::Integer, kModulo, u"-1", VK::Integer, true, u"0"},
      {u"1", VK::Integer, kPlus, u"0.5", VK::Float, true, u"1.5"}, // promoted to FLOAT
      {u"1", VK::Integer, kPlus, u"x", VK::Stream, false, u"", msg::ERR_DECL_SCRIPT_VAR_9},
      {u"1", VK::Float, kDivide, u"3", VK::Float, true, u"0.333333"},
      {u"1e7", VK::Float, kPlus, u"0", VK::Float, true, u"1e+007"},
      {u"1", VK::Float, kPlus, u"1.23456789", VK::Stream, true, u"2.23457"}, // converted first
      {u"3e38", VK::Float, kMultiply, u"10", VK::Float, true, u"inf"},
      {u"5", VK::Float, kModulo, u"2", VK::Float, false, u"", msg::ERR_DECL_SCRIPT_VAR_9},
      {u"TRUE", VK::Bool, kAnd, u"true", VK::Bool, true, u"FALSE"},  // case matters
      {u"TRUE", VK::Bool, kAnd, u"true", VK::Stream, true, u"TRUE"}, // a text is true
      {u"FALSE", VK::Bool, kOr, u"x", VK::Bool, true, u"TRUE"},
      {u"x", VK::Bool, kAssign, u"0.9", VK::Float, true, u"FALSE"},
      {u"x", VK::Bool, kAssign, u"0", VK::ConstantInteger, true, u"TRUE"},
      {u"ab", VK::Stream, kPlus, u"3", VK::Integer, true, u"ab3"},
      {u"ab", VK::Stream, kMinus, u"3", VK::Integer, false, u"", msg::ERR_DECL_SCRIPT_VAR_9},
      {u"", VK::String, kAssign, u"a b", VK::Stream, false, u"", msg::ERR_DECL_SCRIPT_VAR_9},
      {u"", VK::Identifier, kAssign, u"9x", VK::Stream, false, u"", msg::ERR_DECL_SCRIPT_VAR_9},
      {u"", VK::WhiteSpaces, kAssign, u" x", VK::Stream, false, u"", msg::ERR_DECL_SCRIPT_VAR_9},
      {u"", VK::WhiteSpaces, kAssign, u" \t", VK::Stream, true, u" \t"},
      {u"TRUE", VK::ConstantBool, kEqual, u"TRUE", VK::ConstantBool, false, u"", msg::ERR_DECL_SCRIPT_VAR_9},
      {u"abc", VK::Sequence, kPlus, u"d", VK::Static, true, u"abcd"}, // categories count as STREAM
  };
  for (const Case& c : cases) {
    // Each UTF-16 unit is narrowed to a char for the trace, which is enough because the operand
    // texts in the table are ASCII.
    SCOPED_TRACE(std::string(c.left.begin(), c.left.end()) + " " + std::to_string(ToInt(c.op)) + " " +
                 std::string(c.right.begin(), c.right.end()));
    test::StateGuard fresh; // each case with its own messages
    // A leftover text in result shows that a successful evaluation replaces it and neither appends
    // to it nor leaves it alone.
    std::u16string result = u"stale";
    const OperatorResult applied =
        EvaluateBinaryOperator(run, c.left, c.leftKind, c.op, c.right, c.rightKind, result);
    EXPECT_EQ(applied.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(result, c.result);
    } else {
      // After a failure only the message is checked; the content of result is left open.
      EXPECT_EQ(LastId(), c.id);
    }
    // Value operators leave truth false, and so does a comparison that fails, such as the one of
    // two constant BOOLs.
    EXPECT_FALSE(applied.truth);
  }
}

// A comparison answers through truth alone and leaves result empty. The kind decides the order: as
// INTEGER, 10 < 9 is false, although the text "10" sorts before "9". As FLOAT, 1e-50 is too small
// for single precision and becomes 0, so it equals 0.
TEST_F(OperatorEvaluation, ComparisonsSetTheTruthFlag) {
  const Case cases[] = {
      {u"ab", VK::Stream, kLess, u"abc", VK::Stream, true, u"T"},
      {u"B", VK::Stream, kLess, u"a", VK::Stream, true, u"T"}, // code units, no case folding
      {u"10", VK::Integer, kLess, u"9", VK::Integer, true, u"F"},
      {u"1e-50", VK::Float, kEqual, u"0", VK::Float, true, u"T"}, // the difference in single precision
      {u"FALSE", VK::Bool, kGreaterEqual, u"", VK::Stream, true, u"T"},    // "" reads as FALSE
      {u"Red", VK::Identifier, kEqual, u"Red", VK::ConstantString, true, u"T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left.begin(), c.left.end()));
    test::StateGuard fresh;
    std::u16string result;
    const OperatorResult compared =
        EvaluateBinaryOperator(run, c.left, c.leftKind, c.op, c.right, c.rightKind, result);
    ASSERT_TRUE(compared.ok);
    EXPECT_EQ(compared.truth, c.result == u"T");
    EXPECT_EQ(result, u"");
  }
}

// "=" stored without the operator only where the operator would give the right text as
// it stands: never past a kind's check or through a number or BOOL conversion.
TEST_F(OperatorEvaluation, AssignsTextUnchangedOnlyWhereTheOperatorWould) {
  // One assignment: unchanged tells whether the right text may be stored directly, without running
  // the operator.
  struct Assign {
    VK leftKind;
    std::u16string right;
    VK rightKind;
    bool unchanged;
  };
  // The rows with false fall into two groups: texts the kind refuses, such as "a b" for STRING or
  // "9x" for IDENTIFIER, and kinds whose values pass through a conversion, where even a text like
  // "5" must take the long way.
  const Assign cases[] = {
      {VK::Stream, u"a b\n", VK::Stream, true},
      {VK::Stream, u"007", VK::Integer, true}, // no common kind: the text as it is
      {VK::Sequence, u"x", VK::Static, true},  // a category counts as STREAM
      {VK::ConstantString, u"x", VK::Pattern, true},
      {VK::String, u"ab", VK::Stream, true},
      {VK::String, u"a b", VK::Stream, false},
      {VK::Identifier, u"Red", VK::ConstantString, true},
      {VK::Identifier, u"9x", VK::Stream, false},
      {VK::WhiteSpaces, u" \t", VK::Stream, true},
      {VK::WhiteSpaces, u" x", VK::Stream, false},
      {VK::Integer, u"5", VK::ConstantInteger, false},
      {VK::Float, u"1.5", VK::Float, false},
      {VK::Bool, u"TRUE", VK::Bool, false},
      {VK::Unknown, u"x", VK::Stream, false},
  };
  for (const Assign& c : cases) {
    SCOPED_TRACE(std::to_string(ToInt(c.leftKind)) + " = " + std::string(c.right.begin(), c.right.end()));
    test::StateGuard fresh;
    // Both kinds come first here and the text last, unlike the argument order of
    // EvaluateBinaryOperator.
    EXPECT_EQ(AssignsTextUnchanged(c.leftKind, c.rightKind, c.right), c.unchanged);
    std::u16string result;
    // The real operator checks the shortcut. The left text "old" occurs nowhere as a right text,
    // so a result equal to c.right can only have come from the assignment.
    const bool ok = EvaluateBinaryOperator(run, u"old", c.leftKind, kAssign, c.right, c.rightKind, result).ok;
    if (c.unchanged) {
      // Only rows marked unchanged bind the operator; for the others it may fail or convert.
      EXPECT_TRUE(ok && result == c.right);
    }
  }
}

TEST_F(OperatorEvaluation, DivisionByZeroAndEarlierErrors) {
  std::u16string result;
  // "abc" reads as the integer 0, so this is a division by zero and not a mismatch of kinds.
  EXPECT_FALSE(EvaluateBinaryOperator(run, u"5", VK::Integer, kDivide, u"abc", VK::Integer, result).ok);
  EXPECT_EQ(LastId(), msg::ERR_EXEC_SCRIPT_VAR_1);
  EXPECT_EQ(Errors(), 1); // no ERR_DECL_SCRIPT_VAR_9 after it
  // The failed step ends the run by its result; the run itself has not failed before.
  EXPECT_TRUE(EvaluateBinaryOperator(run, u"1", VK::Integer, kPlus, u"1", VK::Integer, result).ok);
  EXPECT_EQ(result, u"2");

  // The second context shares loops, calls and generation with the first and differs only in its
  // body, so the other message id comes from the entity kind.
  CRunningBody pattern;
  pattern.SetEntityKind(EntityKind::MacroPattern);
  ExecutionContext patternRun{pattern, &output, loops, calls, generation, executor};
  test::StateGuard fresh;
  // FLOAT division by zero fails as well and does not give inf, unlike the overflow of 3e38 * 10
  // in the value table.
  EXPECT_FALSE(EvaluateBinaryOperator(patternRun, u"1", VK::Float, kDivide, u"0", VK::Float, result).ok);
  EXPECT_EQ(LastId(), msg::ERR_EXEC_PATTERN_VAR_1);
}

// Once the run has failed before (an error it went on after, or a cancel), every
// evaluation fails without a further message; a division by zero still says so.
TEST_F(OperatorEvaluation, AfterTheRunHasFailedOperatorsFailQuietly) {
  const struct {
    const char16_t* left;
    VK leftKind;
    Operator op;
    const char16_t* right;
    VK rightKind;
    // The messages still expected after the failure; an empty list means silence.
    std::vector<int> ids;
  } cases[] = {
      {u"1", VK::Integer, kPlus, u"1", VK::Integer, {}},
      {u"old", VK::Stream, kAssign, u"new", VK::Stream, {}},
      {u"1", VK::Integer, kPlus, u"x", VK::Stream, {}}, // no ERR_DECL_SCRIPT_VAR_9
      {u"5", VK::Integer, kModulo, u"0", VK::Integer, {msg::ERR_EXEC_SCRIPT_VAR_1}},
  };
  for (const bool cancel : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << (cancel ? "cancel, " : "error, ") << static_cast<int>(c.op));
      // Exactly one cause is active in each pass: the earlier error in the first, the cancel in
      // the second.
      generation.errorReported = !cancel;
      SetCancelRequested(cancel);
      std::u16string result;
      // The cases share one message state here, so new errors are counted as a difference.
      const int errors = Errors();
      const bool ok = EvaluateBinaryOperator(run, c.left, c.leftKind, c.op, c.right, c.rightKind, result).ok;
      // The cancel flag lives outside the fixture and is cleared right after the one call it is
      // meant for.
      SetCancelRequested(false);
      EXPECT_FALSE(ok);
      EXPECT_EQ(Errors() - errors, static_cast<int>(c.ids.size()));
      if (!c.ids.empty()) {
        EXPECT_EQ(LastId(), c.ids.front());
      }
    }
  }
  // With both causes gone the same run evaluates again: the quiet failures above have not marked
  // it as failed.
  generation.errorReported = false;
  std::u16string result;
  EXPECT_TRUE(EvaluateBinaryOperator(run, u"1", VK::Integer, kPlus, u"1", VK::Integer, result).ok);
}

} // namespace
} // namespace zop
