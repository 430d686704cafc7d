// CHOICE, OPTION and PERMUTATION: trial passes, the reading they commit to, and what a
// rejected reading leaves behind.
#include "runtime/MessageIds.h"
#include "tests/types/DataParseSupport.h"

#include <string>

namespace zop {
namespace {

using namespace test;

class DataParseChoice : public DataParseFixture {};

TEST_F(DataParseChoice, ChoiceTakesTheFirstItemThatMatches) {
  ExpectCases({
      // First, not longest: INTEGER wins and ".5" is left over.
      {u"{ c::CHOICE{ i::INTEGER f::FLOAT } }", u"3.5\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {{u"I:c:i", u"3"}, {u"I:c:f", u""}}},
      {u"{ c::CHOICE{ i::INTEGER f::FLOAT } }", u"abc\n", false, {msg::ERR_PARSE_TYPE_CAT_1}, {}},
      {u"{ c::CHOICE{ f::FLOAT i::INTEGER } }", u"3.5\n", true, {},
       {{u"I:c", u"3.5"}, {u"I:c:f", u"3.5"}, {u"I:c:i", u""}}},
  });
}

// A STREAM or DISTANCE that wins keeps the text before its delimiter; the CHOICE itself
// takes the whole matched text.
TEST_F(DataParseChoice, ChosenStreamOrDistanceKeepsItsSkippedText) {
  ExpectCases({
      {u"{ c::CHOICE{ n::INTEGER w::STREAM{ ',' } } }", u"Berlin,\n", true, {},
       {{u"I:c", u"Berlin,"}, {u"I:c:w", u"Berlin"}, {u"I:c:n", u""}}},
      {u"{ c::CHOICE{ n::INTEGER w::STREAM{ ',' } } }", u"  Berlin ,\n", true, {}, {{u"I:c:w", u"Berlin"}}},
      {u"{ c::CHOICE{ n::INTEGER w::DISTANCE{ ',' } } }", u"Ber lin ,\n", true, {}, {{u"I:c:w", u"Ber lin "}}},
      {u"{ c::CHOICE{ n::INTEGER w::STREAM{ ',' } } }", u"42,\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {{u"I:c:n", u"42"}}},
  });
  ASSERT_TRUE(Declare(u"{ l::LIST{ c::CHOICE{ n::INTEGER w::STREAM{ ',' } } } }"));
  ASSERT_TRUE(Parse(u"7 Berlin, Rome,\n")) << output;
  EXPECT_EQ(Texts(u"I:l", u"I:l:c:w"), (std::vector<std::u16string>{u"", u"Berlin", u"Rome"}));
}

TEST_F(DataParseChoice, AbsentOptionLeavesNoValues) {
  const char16_t* kHash = u"{ o::OPTION{ '#' n::INTEGER } w::IDENTIFIER }";
  ExpectCases({
      {kHash, u"#5 abc\n", true, {}, {{u"I:o", u"#5"}, {u"I:o:n", u"5"}, {u"I:w", u"abc"}}},
      {kHash, u"abc\n", true, {}, {{u"I:o", u""}, {u"I:o:n", u""}, {u"I:w", u"abc"}}},
      // n matched 7 in the trial, but the option as a whole did not.
      {u"{ o::OPTION{ n::INTEGER ':' } v::INTEGER }", u"7", true, {},
       {{u"I:o", u""}, {u"I:o:n", u""}, {u"I:v", u"7"}}},
  });
}

TEST_F(DataParseChoice, PermutationTriesEveryOrder) {
  const char16_t* kAB = u"{ p::PERMUTATION{ 'a' 'b' } }";
  ExpectCases({
      {kAB, u"b a\n", true, {}, {{u"I:p", u""}}},
      {kAB, u"a b\n", true, {}, {{u"I:p", u""}}},
      {kAB, u"a a\n", false, {msg::ERR_EXEC_ENVIRON_FATAL_1}, {}},
      {kAB, u"b a a\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {}},
      // n matched 5 in the trial of the order n ';'; no order matched.
      {u"{ p::PERMUTATION{ n::INTEGER ';' } }", u"5 x\n", false, {msg::ERR_EXEC_ENVIRON_FATAL_1}, {{u"I:p:n", u""}}},
  });
}

TEST_F(DataParseChoice, PermutationMismatchNamesItsReason) {
  ASSERT_TRUE(Declare(u"{ p::PERMUTATION{ 'a' 'b' } }"));
  EXPECT_FALSE(Parse(u"a a\n"));
  EXPECT_EQ(CountOf(output, "Fatal error: ::PERMUTATION Missmatch. \n"), 1u) << output;
}

// A winning literal keeps its quotes, so the instance parses the same input again.
TEST_F(DataParseChoice, ChoiceOfLiteralsParsesAgain) {
  ASSERT_TRUE(Declare(u"{ c::CHOICE{ 'yes' 'no' } }"));
  ASSERT_TRUE(Parse(u"yes\n")) << output;
  CVariable* yes = data->GetInstanceEntries().at(2).variable;
  EXPECT_EQ(yes->GetValue(), u"'yes'");
  EXPECT_EQ(Value(u"I:c"), u"yes");

  EXPECT_TRUE(Reparse());
  EXPECT_EQ(Value(u"I:c"), u"yes");
  EXPECT_EQ(yes->GetValue(), u"'yes'");
  EXPECT_EQ(Output(), "");
}

// A CHOICE in a list element stores its own text in the record beside the item that won.
TEST_F(DataParseChoice, ChoiceInAListRecordsItsOwnText) {
  ASSERT_TRUE(Declare(u"{ l::LIST{ c::CHOICE{ i::INTEGER d::IDENTIFIER } ',' } }"));
  ASSERT_TRUE(Parse(u"1,a,\n")) << output;
  EXPECT_EQ(Texts(u"I:l", u"I:l:c"), (std::vector<std::u16string>{u"1", u"a"}));
  EXPECT_EQ(Texts(u"I:l", u"I:l:c:i"), (std::vector<std::u16string>{u"1", u""}));
  EXPECT_EQ(Texts(u"I:l", u"I:l:c:d"), (std::vector<std::u16string>{u"", u"a"}));
}

} // namespace
} // namespace zop
