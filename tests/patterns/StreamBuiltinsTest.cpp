// The stream built-ins: their text work over tables, and through the dispatcher what
// their operands may be.
#include "foundation/Text16.h"
#include "patterns/CommandKind.h"
#include "patterns/StreamBuiltins.h"
#include "runtime/MessageIds.h"
#include "tests/patterns/BuiltinCallFixture.h"
#include "tests/support/Text.h"
#include "variables/ElementaryVariables.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

using test::Bound;
using test::Constant;
using test::Number;
using test::Text;

// In the table, T is the first text and O the second. The plain pieces of T between its marked
// regions are looked up in O, and a piece that is found brings along what O has in front of it,
// back to the previous match. A piece that is not found comes from T, preceded by the content of
// T's region without its markers.
TEST(MergeStreams, Table) {
  struct Case {
    std::u16string text, other, begin, end, expected;
  } cases[] = {
      {u"A<<x>>B", u"A<<user>>B", u"<<", u">>", u"A<<user>>B"},
      {u"A<<xy>>C", u"A<<user>>B", u"<<", u">>", u"AxyC"}, // C is not in O: T's region follows
      {u"A<<x>>C", u"A<<user>>B", u"<<", u">>", u"AxC"},
      {u"A<<x>>", u"A<<user>>Z", u"<<", u">>", u"A"}, // the last region and O's rest stay out
      {u"A<<x>>B<<y>>C", u"A<<1>>B<<2>>C", u"<<", u">>", u"A<<1>>B<<2>>C"},
      {u"A<<x>>B<<y>>C", u"A<<1>>C", u"<<", u">>", u"AxB<<1>>C"}, // B not in O: T's region and B
      {u"B<<x>>A", u"A<<1>>B", u"<<", u">>", u"A<<1>>BxA"},    // O is searched forward only
      {u"<<x>>A", u"<<1>>A", u"<<", u">>", u"<<1>>A"},
      {u"A<<x", u"A<<1>>", u"<<", u">>", u"A"}, // a region without its end runs to the end
      {u"plain", u"other", u"<<", u">>", u"plain"},
      {u"plain", u"xplainy", u"<<", u">>", u"xplain"},
      {u"abc", u"x", u"", u"", u"abc"}, // both markers empty: T unchanged
      {u"a]b]c", u"a]Q]c", u"", u"]", u"ab"}, // no begin marker: every segment is empty
      {u"a[b[c", u"zzz", u"[", u"", u"abc"},
      {u"", u"A", u"<<", u">>", u""},
  };
  // Traced for A<<x>>B<<y>>C with O as A<<1>>C: A is found at the start of O. B is not in O, so
  // "x" and "B" are taken from T. C is found after A, and O's "<<1>>" in between comes with it,
  // which gives AxB<<1>>C.
  for (const Case& c : cases)
    EXPECT_EQ(MergeStreams(c.text, c.other, c.begin, c.end), c.expected) << test::Utf8(c.text + u" | " + c.other);
}

// A run of white space or control units shrinks to its first unit, whatever the others are, and
// runs at either end vanish. In the first row tab, tab, space becomes one tab, and newline, space,
// newline, space becomes one newline.
TEST(CollapseWhiteSpace, Table) {
  struct Case {
    std::u16string text, expected;
  } cases[] = {
      {u" a\t\t b\n \n c ", u"a\tb\nc"},
      {u"a\x3000\x3000" u"b", u"a\x3000" u"b"}, // fixed white-space table beyond ASCII
      {u"a\x01\x02" u"b\x00A0", u"a\x01" u"b"},  // control units form runs too
      {u"\r\n", u""},
      {u"", u""},
      {u"ab", u"ab"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CollapseWhiteSpace(c.text), c.expected) << test::Utf8(c.text);
}

// A positive count takes that many characters and pads with spaces, behind the text for left and
// in front of it for right. A negative count drops characters from the side named: -1 on "abc"
// gives "bc" for left and "ab" for right. INT_MIN is in the table because it has no positive
// counterpart in 32 bits.
TEST(TakeLeftAndRight, Table) {
  struct Case {
    std::int32_t count;
    std::u16string left, right;
  } cases[] = {
      {5, u"abc  ", u"  abc"}, {3, u"abc", u"abc"}, {2, u"ab", u"bc"},  {0, u"", u""},
      {-1, u"bc", u"ab"},      {-2, u"c", u"a"},    {-3, u"", u""},     {INT_MIN, u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TakeLeft(u"abc", c.count), c.left) << c.count;
    EXPECT_EQ(TakeRight(u"abc", c.count), c.right) << c.count;
  }
  // With no text at all a positive count yields nothing but padding, and a negative one has
  // nothing to drop.
  EXPECT_EQ(TakeLeft(u"", 2), u"  ");
  EXPECT_EQ(TakeRight(u"", -2), u"");
}

// Leading blanks and one sign are accepted, and reading stops at the first unit that is no digit,
// so "  -3x" is -3 and "x1" is 0. 2147483648 is the first value above the range and becomes
// INT_MAX.
TEST(ReadCount, ClampsToThirtyTwoBits) {
  struct Case {
    std::u16string text;
    std::int32_t value;
  } cases[] = {
      {u"5", 5},          {u"  -3x", -3}, {u"+7", 7}, {u"", 0}, {u"x1", 0},
      {u"2147483647", INT_MAX}, {u"2147483648", INT_MAX}, {u"-99999999999999999999", INT_MIN},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadCount(c.text), c.value) << test::Utf8(c.text);
}

class StreamBuiltins : public test::BuiltinCallFixture {};

TEST_F(StreamBuiltins, ResultsThroughTheDispatcher) {
  CVariableZOPStream& dashed = Declare<CVariableZOPStream>(u"s", u"a-b-c");
  CVariableZOPInteger& two = Declare<CVariableZOPInteger>(u"n", u"-2");
  // Some rows fix limits that are easy to miss. Case conversion changes \x0101 to \x0100 but
  // leaves \x00E4 alone. Length counts UTF-16 units, so a, \x00E9 and one surrogate pair make 4.
  // Deleting an empty text changes nothing.
  struct Case {
    CommandKind kind;
    std::vector<PatternOperand> operands;
    std::u16string expected;
  } cases[] = {
      {CommandKind::cmd_stream_merge, {Text(u"A<<x>>B"), Text(u"A<<user>>B"), Text(u"<<"), Text(u">>")}, u"A<<user>>B"},
      {CommandKind::cmd_stream_delete, {Bound(dashed), Text(u"-")}, u"abc"},
      {CommandKind::cmd_stream_delete, {Text(u"a1b1"), Number(u"1")}, u"ab"},
      {CommandKind::cmd_stream_delete, {Text(u"abc"), Text(u"")}, u"abc"},
      {CommandKind::cmd_stream_clear, {Text(u" a \t b ")}, u"a b"},
      {CommandKind::cmd_stream_uppercase, {Text(u"abc-\x00E4-\x0101")}, u"ABC-\x00E4-\x0100"},
      {CommandKind::cmd_stream_lowercase, {Text(u"ABC-\x00C4-\x0100")}, u"abc-\x00C4-\x0101"},
      {CommandKind::cmd_stream_left, {Text(u"abc"), Number(u"5")}, u"abc  "},
      {CommandKind::cmd_stream_right, {Text(u"abc"), Bound(two)}, u"a"},
      {CommandKind::cmd_stream_length, {Text(u"a\x00E9\xD83D\xDE00")}, u"4"},
      {CommandKind::cmd_stream_length, {Text(u"")}, u"0"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(c.kind, c.operands)) << test::Utf8(c.expected);
    EXPECT_EQ(result.text, c.expected);
  }
  // The built-in hands its text back in the result; the variable passed as operand must keep its
  // dashes.
  EXPECT_EQ(dashed.GetValue(), u"a-b-c");
  EXPECT_EQ(Errors(), 0);
}

TEST_F(StreamBuiltins, OperandCountsAndKinds) {
  // Its value "2" reads as a number, yet a string variable is refused as a count: the operand's
  // kind decides, not its content.
  CVariableZOPString& string = Declare<CVariableZOPString>(u"t", u"2");
  struct Case {
    CommandKind kind;
    std::vector<PatternOperand> operands;
    int id;
  } cases[] = {
      {CommandKind::cmd_stream_length, {}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {CommandKind::cmd_stream_length, {Text(u"abc"), Text(u"x")}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {CommandKind::cmd_stream_merge, {Text(u"a"), Text(u"b"), Text(u"c")}, msg::ERR_DECL_SCRIPT_MACRO_2},
      {CommandKind::cmd_stream_length, {Number(u"7")}, msg::ERR_DECL_SCRIPT_MACRO_3},
      // The stream operand is judged before the count.
      {CommandKind::cmd_stream_clear, {Number(u"7"), Text(u"x")}, msg::ERR_DECL_SCRIPT_MACRO_3},
      {CommandKind::cmd_stream_left, {Text(u"abc"), Text(u"2")}, msg::ERR_DECL_SCRIPT_MACRO_3},
      {CommandKind::cmd_stream_left, {Text(u"abc"), Constant(VariableKind::ConstantFloat, u"2.0")},
       msg::ERR_DECL_SCRIPT_MACRO_3},
      {CommandKind::cmd_stream_right, {Text(u"abc"), Bound(string)}, msg::ERR_DECL_SCRIPT_MACRO_3},
  };
  for (const Case& c : cases) {
    const int errors = Errors();
    EXPECT_FALSE(Run(c.kind, c.operands)) << ToInt(c.kind) << " " << c.operands.size();
    // A refused call must leave no text behind that a caller could take for a result.
    EXPECT_EQ(result.text, u"");
    EXPECT_EQ(LastId(), c.id) << ToInt(c.kind) << " " << c.operands.size();
    EXPECT_EQ(Errors(), errors + 1);
  }
}

TEST_F(StreamBuiltins, PaddingBeyondTheLimitIsRefused) {
  // The smallest count that is refused; the other one tried is the largest that ReadCount can
  // return.
  const std::u16string justOver = AsciiToText(std::to_string(kMaxPaddedLength + 1));
  for (CommandKind kind : {CommandKind::cmd_stream_left, CommandKind::cmd_stream_right})
    for (const std::u16string& count : {std::u16string(u"2147483647"), justOver}) {
      // The text is a single character, so nearly all of the requested length would be padding.
      EXPECT_FALSE(Run(kind, {Text(u"a"), Number(count)}));
      EXPECT_EQ(LastId(), msg::ERR_EXEC_ENVIRON_FATAL_1);
      EXPECT_EQ(result.text, u"");
      const std::string output = Output();
      // The message has to name the built-in that was called, so the keyword is looked up for each
      // kind.
      EXPECT_NE(output.find("Fatal error: Text too long for " + test::Utf8(GetCommandKeyword(kind))),
                std::string::npos)
          << output;
    }
}

} // namespace
} // namespace zop
