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
      {L"{ c::CHOICE{ i::INTEGER f::FLOAT } }", L"3.5\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {{L"I:c:i", L"3"}, {L"I:c:f", L""}}},
      {L"{ c::CHOICE{ i::INTEGER f::FLOAT } }", L"abc\n", false, {msg::ERR_PARSE_TYPE_CAT_1}, {}},
      {L"{ c::CHOICE{ f::FLOAT i::INTEGER } }", L"3.5\n", true, {},
       {{L"I:c", L"3.5"}, {L"I:c:f", L"3.5"}, {L"I:c:i", L""}}},
  });
}

TEST_F(DataParseChoice, AbsentOptionLeavesNoValues) {
  const wchar_t* kHash = L"{ o::OPTION{ '#' n::INTEGER } w::IDENTIFIER }";
  ExpectCases({
      {kHash, L"#5 abc\n", true, {}, {{L"I:o", L"#5"}, {L"I:o:n", L"5"}, {L"I:w", L"abc"}}},
      {kHash, L"abc\n", true, {}, {{L"I:o", L""}, {L"I:o:n", L""}, {L"I:w", L"abc"}}},
      // n matched 7 in the trial, but the option as a whole did not.
      {L"{ o::OPTION{ n::INTEGER ':' } v::INTEGER }", L"7", true, {},
       {{L"I:o", L""}, {L"I:o:n", L""}, {L"I:v", L"7"}}},
  });
}

TEST_F(DataParseChoice, PermutationTriesEveryOrder) {
  const wchar_t* kAB = L"{ p::PERMUTATION{ 'a' 'b' } }";
  ExpectCases({
      {kAB, L"b a\n", true, {}, {{L"I:p", L""}}},
      {kAB, L"a b\n", true, {}, {{L"I:p", L""}}},
      {kAB, L"a a\n", false, {msg::ERR_EXEC_ENVIRON_FATAL_1}, {}},
      {kAB, L"b a a\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {}},
      // n matched 5 in the trial of the order n ';'; no order matched.
      {L"{ p::PERMUTATION{ n::INTEGER ';' } }", L"5 x\n", false, {msg::ERR_EXEC_ENVIRON_FATAL_1}, {{L"I:p:n", L""}}},
  });
}

TEST_F(DataParseChoice, PermutationMismatchNamesItsReason) {
  ASSERT_TRUE(Declare(L"{ p::PERMUTATION{ 'a' 'b' } }"));
  EXPECT_FALSE(Parse(L"a a\n"));
  EXPECT_EQ(CountOf(output, "Fatal error: ::PERMUTATION Missmatch. \n"), 1u) << output;
}

// A winning literal keeps its quotes, so the instance parses the same input again.
TEST_F(DataParseChoice, ChoiceOfLiteralsParsesAgain) {
  ASSERT_TRUE(Declare(L"{ c::CHOICE{ 'yes' 'no' } }"));
  ASSERT_TRUE(Parse(L"yes\n")) << output;
  CVariable* yes = data->GetInstanceEntries().at(2).variable;
  EXPECT_EQ(yes->GetValue(), L"'yes'");
  EXPECT_EQ(Value(L"I:c"), L"yes");

  EXPECT_TRUE(Reparse());
  EXPECT_EQ(Value(L"I:c"), L"yes");
  EXPECT_EQ(yes->GetValue(), L"'yes'");
  EXPECT_EQ(Output(), "");
}

// A CHOICE in a list element stores its own text in the record beside the item that won.
TEST_F(DataParseChoice, ChoiceInAListRecordsItsOwnText) {
  ASSERT_TRUE(Declare(L"{ l::LIST{ c::CHOICE{ i::INTEGER d::IDENTIFIER } ',' } }"));
  ASSERT_TRUE(Parse(L"1,a,\n")) << output;
  EXPECT_EQ(Texts(L"I:l", L"I:l:c"), (std::vector<std::wstring>{L"1", L"a"}));
  EXPECT_EQ(Texts(L"I:l", L"I:l:c:i"), (std::vector<std::wstring>{L"1", L""}));
  EXPECT_EQ(Texts(L"I:l", L"I:l:c:d"), (std::vector<std::wstring>{L"", L"a"}));
}

} // namespace
} // namespace zop
