// SEQUENCE, ADDON, NESTED and recursive types.
#include "runtime/MessageIds.h"
#include "tests/types/DataParseSupport.h"

#include <string>

namespace zop {
namespace {

using namespace test;

class DataParseStructure : public DataParseFixture {};

TEST_F(DataParseStructure, SequenceKeepsWhatMatchedBeforeTheFailingChild) {
  ExpectCases({
      {L"{ a::INTEGER ',' b::INTEGER }", L"1; 2\n", false, {msg::ERR_PARSE_TYPE_LIT_2},
       {{L"I:a", L"1"}, {L"I", L"1"}, {L"I:b", L""}}},
  });
}

TEST_F(DataParseStructure, AddOnReadsNothing) {
  ExpectCases({
      {L"{ n::INTEGER x::ADDON{ y::INTEGER } }", L"1\n", true, {}, {{L"I:n", L"1"}, {L"I:x:y", L""}}},
      {L"{ n::INTEGER x::ADDON{ y::INTEGER } }", L"1 2\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {{L"I:x:y", L""}}},
  });
}

TEST_F(DataParseStructure, NestedBalancesItsLiteralsAndParsesTheContentAlone) {
  const wchar_t* kParens = L"{ p::NESTED{ '(' v::STRING ')' } r::STRING }";
  ExpectCases({
      {kParens, L"(a(b)c)d\n", true, {}, {{L"I:p", L"(a(b)c)"}, {L"I:p:v", L"a(b)c"}, {L"I:r", L"d"}}},
      {kParens, L"(a(b\n", false, {msg::ERR_PARSE_TYPE_CAT_2}, {}},
      {kParens, L"x(a)\n", false, {msg::ERR_PARSE_TYPE_LIT_2}, {}},
      // What the content leaves unread is ignored.
      {L"{ p::NESTED{ '(' n::INTEGER ')' } }", L"(5 junk)\n", true, {}, {{L"I:p:n", L"5"}}},
      {L"{ p::NESTED{ '(' n::INTEGER ')' } }", L"(x)\n", false, {msg::ERR_PARSE_TYPE_ELEM_1, msg::ERR_DECL_TYPE_CAT_1}, {}},
      // Equal begin and end literals: the next one closes.
      {LR"({ q::NESTED{ '"' s::STRING '"' } })", L"\"ab\"\n", true, {}, {{L"I:q:s", L"ab"}}},
  });
}

TEST_F(DataParseStructure, UnbalancedNestedNamesTheLineOfItsBeginLiteral) {
  ASSERT_TRUE(Declare(L"{ p::NESTED{ '(' v::STRING ')' } r::STRING }"));
  EXPECT_FALSE(Parse(L"(a(b\n\n\n"));
  EXPECT_EQ(symbols, Symbols({msg::ERR_PARSE_TYPE_CAT_2})) << output;
  EXPECT_NE(output.find("no end literal ')' found on input data.\nBegin literal '(' was found at line 1"),
            std::string::npos)
      << output;
}

// The instance holds the outermost level; a recursion identifier's value is the text of
// all the levels below it.
TEST_F(DataParseStructure, RecursiveTypesNestToAnyDepth) {
  const wchar_t* kPairs = L"{ x::U }\n::U = ::SEQUENCE{ '(' o::OPTION{ y::U } ')' }";
  ExpectCases({
      {kPairs, L"((()))\n", true, {}, {{L"I:x", L"((()))"}, {L"I:x:o:y", L"(())"}}},
      {kPairs, L"()\n", true, {}, {{L"I:x", L"()"}, {L"I:x:o:y", L""}}},
      {kPairs, L"(()\n", false, {msg::ERR_PARSE_TYPE_LIT_2}, {}},
      {L"{ 'a' o::OPTION{ x::T } }", L"a a\n", true, {}, {{L"I:o:x", L"a"}}},
      {L"{ 'a' o::OPTION{ x::T } }", L"a a a\n", true, {}, {{L"I:o:x", L"a a"}}},
      {L"::Expr = ::CHOICE{ num::INTEGER group::SEQUENCE{ '(' inner::Expr ')' } }", L"((7))\n", true, {},
       {{L"I:group", L"((7))"}, {L"I:group:inner", L"(7)"}, {L"I:num", L""}}},
  });
}

TEST_F(DataParseStructure, ThousandNestedPairs) {
  ASSERT_TRUE(Declare(L"{ x::U }\n::U = ::SEQUENCE{ '(' o::OPTION{ y::U } ')' }"));
  const std::wstring input = std::wstring(1000, L'(') + std::wstring(1000, L')') + L"\n";
  EXPECT_TRUE(Parse(input)) << output;
  EXPECT_EQ(symbols, Symbols({}));
  EXPECT_EQ(Value(L"I:x"), input.substr(0, 2000));
  EXPECT_EQ(Value(L"I:x:o:y"), input.substr(1, 1998));
}

// Past the depth cap the parse ends with one fatal message and nothing after it.
TEST_F(DataParseStructure, RecursionStopsAtTheDepthCap) {
  ASSERT_TRUE(Declare(L"{ '(' x::T ')' }"));
  EXPECT_FALSE(Parse(std::wstring(20000, L'(')));
  EXPECT_EQ(symbols, Symbols({msg::ERR_EXEC_ENVIRON_FATAL_1})) << output.substr(0, 2000);
  EXPECT_EQ(CountOf(output, "Fatal error: Recursion depth limit 10000 reached at "), 1u) << output.substr(0, 2000);
}

} // namespace
} // namespace zop
