// SEQUENCE, ADDON, NESTED and recursive types.
#include "foundation/Text16.h"
#include "runtime/MessageIds.h"
#include "tests/types/DataParseSupport.h"

#include <string>

namespace zop {
namespace {

using namespace test;

class DataParseStructure : public DataParseFixture {};

TEST_F(DataParseStructure, SequenceKeepsWhatMatchedBeforeTheFailingChild) {
  ExpectCases({
      {u"{ a::INTEGER ',' b::INTEGER }", u"1; 2\n", false, {msg::ERR_PARSE_TYPE_LIT_2},
       {{u"I:a", u"1"}, {u"I", u"1"}, {u"I:b", u""}}},
  });
}

TEST_F(DataParseStructure, AddOnReadsNothing) {
  ExpectCases({
      {u"{ n::INTEGER x::ADDON{ y::INTEGER } }", u"1\n", true, {}, {{u"I:n", u"1"}, {u"I:x:y", u""}}},
      {u"{ n::INTEGER x::ADDON{ y::INTEGER } }", u"1 2\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {{u"I:x:y", u""}}},
  });
}

TEST_F(DataParseStructure, NestedBalancesItsLiteralsAndParsesTheContentAlone) {
  const char16_t* kParens = u"{ p::NESTED{ '(' v::STRING ')' } r::STRING }";
  ExpectCases({
      {kParens, u"(a(b)c)d\n", true, {}, {{u"I:p", u"(a(b)c)"}, {u"I:p:v", u"a(b)c"}, {u"I:r", u"d"}}},
      {kParens, u"(a(b\n", false, {msg::ERR_PARSE_TYPE_CAT_2}, {}},
      {kParens, u"x(a)\n", false, {msg::ERR_PARSE_TYPE_LIT_2}, {}},
      // What the content leaves unread is ignored.
      {u"{ p::NESTED{ '(' n::INTEGER ')' } }", u"(5 junk)\n", true, {}, {{u"I:p:n", u"5"}}},
      {u"{ p::NESTED{ '(' n::INTEGER ')' } }", u"(x)\n", false, {msg::ERR_PARSE_TYPE_ELEM_1, msg::ERR_DECL_TYPE_CAT_1}, {}},
      // Equal begin and end literals: the next one closes.
      {uR"({ q::NESTED{ '"' s::STRING '"' } })", u"\"ab\"\n", true, {}, {{u"I:q:s", u"ab"}}},
  });
}

TEST_F(DataParseStructure, UnbalancedNestedNamesTheLineOfItsBeginLiteral) {
  ASSERT_TRUE(Declare(u"{ p::NESTED{ '(' v::STRING ')' } r::STRING }"));
  EXPECT_FALSE(Parse(u"(a(b\n\n\n"));
  EXPECT_EQ(symbols, Symbols({msg::ERR_PARSE_TYPE_CAT_2})) << output;
  EXPECT_NE(output.find("no end literal ')' found on input data.\nBegin literal '(' was found at line 1"),
            std::string::npos)
      << output;
}

// The instance holds the outermost level; a recursion identifier's value is the text of
// all the levels below it.
TEST_F(DataParseStructure, RecursiveTypesNestToAnyDepth) {
  const char16_t* kPairs = u"{ x::U }\n::U = ::SEQUENCE{ '(' o::OPTION{ y::U } ')' }";
  ExpectCases({
      {kPairs, u"((()))\n", true, {}, {{u"I:x", u"((()))"}, {u"I:x:o:y", u"(())"}}},
      {kPairs, u"()\n", true, {}, {{u"I:x", u"()"}, {u"I:x:o:y", u""}}},
      {kPairs, u"(()\n", false, {msg::ERR_PARSE_TYPE_LIT_2}, {}},
      {u"{ 'a' o::OPTION{ x::T } }", u"a a\n", true, {}, {{u"I:o:x", u"a"}}},
      {u"{ 'a' o::OPTION{ x::T } }", u"a a a\n", true, {}, {{u"I:o:x", u"a a"}}},
      {u"::Expr = ::CHOICE{ num::INTEGER group::SEQUENCE{ '(' inner::Expr ')' } }", u"((7))\n", true, {},
       {{u"I:group", u"((7))"}, {u"I:group:inner", u"(7)"}, {u"I:num", u""}}},
  });
}

TEST_F(DataParseStructure, ThousandNestedPairs) {
  ASSERT_TRUE(Declare(u"{ x::U }\n::U = ::SEQUENCE{ '(' o::OPTION{ y::U } ')' }"));
  const std::u16string input = std::u16string(1000, u'(') + std::u16string(1000, u')') + u"\n";
  EXPECT_TRUE(Parse(input)) << output;
  EXPECT_EQ(symbols, Symbols({}));
  EXPECT_EQ(Value(u"I:x"), input.substr(0, 2000));
  EXPECT_EQ(Value(u"I:x:o:y"), input.substr(1, 1998));
}

// Every level below the outermost is parsed and then put back: the lists of the outermost
// level keep their own elements only, what it read before its recursion keeps its text,
// and a deeper level still matches its literals.
TEST_F(DataParseStructure, DeeperLevelsLeaveOnlyTheOutermostLevel) {
  ASSERT_TRUE(Declare(u"{ l::LIST{ e::SEQUENCE{ k::IDENTIFIER '=' c::CHOICE{ v::INTEGER"
                      u" s::SEQUENCE{ '{' m::LIST{ x::T } '}' } } ';' } } }"));
  // a=1; b={ k0={ k1={ ... k199=7; }; ... }; c=2; }; d=3;
  std::u16string levels = u"k199=7;";
  for (int i = 198; i >= 0; --i)
    levels = u"k" + ToText(i) + u"={" + levels + u"};";
  const std::u16string inner = levels + u" c=2;";
  EXPECT_TRUE(Parse(u"a=1; b={" + inner + u"}; d=3;\n")) << output;
  EXPECT_EQ(symbols, Symbols({}));
  EXPECT_EQ(Texts(u"I:l", u"I:l:e:k"), (std::vector<std::u16string>{u"a", u"b", u"d"}));
  EXPECT_EQ(Texts(u"I:l", u"I:l:e:c"), (std::vector<std::u16string>{u"1", u"{" + inner + u"}", u"3"}));
  EXPECT_EQ(Elements(u"I:l:e:c:s:m", u"I:l:e:c:s:m:x"),
            (std::vector<std::pair<std::vector<std::int32_t>, std::u16string>>{{{1, 0}, inner}}));

  ExpectCases({
      {u"{ a::IDENTIFIER n::NESTED{ '<' s::STRING '>' } o::OPTION{ '(' x::T ')' } }", u"p <q> (r <s> (t <u>))\n",
       true, {}, {{u"I:a", u"p"}, {u"I:n", u"<q>"}, {u"I:n:s", u"q"}, {u"I:o:x", u"r <s> (t <u>)"}}},
  });

  ASSERT_TRUE(Declare(u"::Expr = ::CHOICE{ num::INTEGER group::SEQUENCE{ '(' inner::Expr ')' } }"));
  const std::u16string parentheses = std::u16string(1000, u'(') + u"7" + std::u16string(1000, u')');
  EXPECT_TRUE(Parse(parentheses + u"\n")) << output;
  EXPECT_EQ(Value(u"I:group"), parentheses);
  EXPECT_EQ(Value(u"I:group:inner"), parentheses.substr(1, 1999));
  EXPECT_EQ(Value(u"I:num"), u"");
}

// Two CHOICE items that begin with the same recursion: the second takes what the first
// found below it, at every level (parsing it again would double the work per level).
TEST_F(DataParseStructure, ItemsThatBeginAlikeShareTheirDeeperLevels) {
  const char16_t* kBang = u"::T = ::CHOICE{ a::SEQUENCE{ '(' x::T ')' '!' } b::SEQUENCE{ '(' y::T ')' } n::INTEGER }";
  ExpectCases({
      {kBang, u"(((1)!)!)\n", true, {}, {{u"I:b", u"(((1)!)!)"}, {u"I:b:y", u"((1)!)!"}, {u"I:n", u""}}},
      {kBang, u"((1)\n", false, {msg::ERR_PARSE_TYPE_CAT_1}, {}},
      // A level that failed in silence inside the OPTION speaks where it recurs outside.
      {u"{ a::INTEGER n::NESTED{ '(' c::OPTION{ x::T '!' } y::T ')' } }", u"1 (2 (3 ( )))\n", false,
       {msg::ERR_PARSE_TYPE_ELEM_1, msg::ERR_DECL_TYPE_CAT_1, msg::ERR_DECL_TYPE_CAT_1, msg::ERR_DECL_TYPE_CAT_1},
       {}},
  });
  ASSERT_TRUE(Declare(kBang));
  const std::u16string deep = std::u16string(60, u'(') + u"1" + std::u16string(60, u')');
  EXPECT_TRUE(Parse(deep + u"\n")) << output;
  EXPECT_EQ(symbols, Symbols({}));
  EXPECT_EQ(Value(u"I:b"), deep);
  EXPECT_EQ(Value(u"I:b:y"), deep.substr(1, 119));
  EXPECT_FALSE(Parse(deep.substr(0, 120) + u"\n"));
  EXPECT_EQ(symbols, Symbols({msg::ERR_PARSE_TYPE_CAT_1})) << output;
}

// Past the depth cap the parse ends with one fatal message and nothing after it.
TEST_F(DataParseStructure, RecursionStopsAtTheDepthCap) {
  ASSERT_TRUE(Declare(u"{ '(' x::T ')' }"));
  EXPECT_FALSE(Parse(std::u16string(20000, u'(')));
  EXPECT_EQ(symbols, Symbols({msg::ERR_EXEC_ENVIRON_FATAL_1})) << output.substr(0, 2000);
  EXPECT_EQ(CountOf(output, "Fatal error: Recursion depth limit 10000 reached at "), 1u) << output.substr(0, 2000);
}

} // namespace
} // namespace zop
