// LIST, LINE, DISTANCE and STREAM: repetitions and their elements, one line at a time,
// and the text skipped up to an inner match.
#include "runtime/MessageIds.h"
#include "tests/types/DataParseSupport.h"

#include <string>
#include <vector>

namespace zop {
namespace {

using namespace test;

using Keyed = std::vector<std::pair<std::vector<std::int32_t>, std::u16string>>;
using TextList = std::vector<std::u16string>;
using KeyList = std::vector<std::vector<std::int32_t>>;

class DataParseList : public DataParseFixture {};

TEST_F(DataParseList, ListRepeatsItsElementUntilItFails) {
  struct Case {
    const char16_t* input;
    bool ok;
    std::vector<int> ids;
    TextList numbers;
  };
  const Case cases[] = {
      {u"1,2,3,\n", true, {}, {u"1", u"2", u"3"}},
      // The 3 without its comma is no element and is left over.
      {u"1,2,3", false, {msg::ERR_PARSE_TYPE_CAT_3}, {u"1", u"2"}},
      {u"1,2,3\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {u"1", u"2"}},
      {u"", false, {msg::ERR_PARSE_TYPE_CAT_4}, {}},
      {u"\n", false, {msg::ERR_PARSE_TYPE_CAT_4}, {}},
  };
  ASSERT_TRUE(Declare(u"{ l::LIST{ n::INTEGER ',' } }"));
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.input));
    EXPECT_EQ(Parse(c.input), c.ok) << output;
    EXPECT_EQ(symbols, Symbols(c.ids)) << output;
    EXPECT_EQ(Texts(u"I:l", u"I:l:n"), c.numbers);
    if (c.ids == std::vector<int>{msg::ERR_PARSE_TYPE_CAT_4}) {
      EXPECT_NE(output.find("List I:l is empty"), std::string::npos) << output;
    }
  }
}

// An element's record holds what its own match stored: no text of the element before,
// none of a chosen item's rivals, and nothing of an element that failed half-way.
TEST_F(DataParseList, ElementsHoldOnlyTheirOwnTexts) {
  struct Case {
    const char16_t* type;
    const char16_t* input;
    const char16_t* member;
    TextList texts;
    const char16_t* rest; // the STREAM after the list
  };
  const Case cases[] = {
      {u"{ l::LIST{ k::IDENTIFIER '=' v::INTEGER ';' } r::STREAM{} }", u"a=1; b=2; c=x;\n", u"I:l:k",
       {u"a", u"b"}, u"c=x;"},
      {u"{ l::LIST{ c::CHOICE{ i::INTEGER w::IDENTIFIER } ';' } r::STREAM{} }", u"1; a; 2; !\n", u"I:l:c:i",
       {u"1", u"", u"2"}, u"!"},
      {u"{ l::LIST{ c::CHOICE{ i::INTEGER w::IDENTIFIER } ';' } r::STREAM{} }", u"1; a; 2; !\n", u"I:l:c",
       {u"1", u"a", u"2"}, u"!"},
      {u"{ l::LIST{ k::IDENTIFIER o::OPTION{ '=' v::INTEGER } ';' } r::STREAM{} }", u"a=1; b; c=3; d=\n",
       u"I:l:o:v", {u"1", u"", u"3"}, u"d="},
      {u"{ l::LIST{ ::LINE{ a::IDENTIFIER b::INTEGER } } r::STREAM{} }", u"x 1\ny 2\nz w\n", u"I:l:b",
       {u"1", u"2"}, u"z w"},
      {u"{ l::LIST{ g::NESTED{ '(' s::STRING ')' } ';' } r::STREAM{} }", u"(a (b)); (c); (d\n", u"I:l:g",
       {u"(a (b))", u"(c)"}, u"(d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.type) + " " + Narrow(c.member));
    ASSERT_TRUE(Declare(c.type)) << output;
    ASSERT_TRUE(Parse(c.input)) << output;
    EXPECT_EQ(Texts(u"I:l", c.member), c.texts);
    EXPECT_EQ(Value(c.member), u"");
    EXPECT_EQ(Value(u"I:r"), c.rest);
  }
}

// An empty literal in an element is reported by every pass that meets it: the trial
// and the storing pass of each element.
TEST_F(DataParseList, EmptyLiteralIsReportedByBothPassesOfAnElement) {
  ASSERT_TRUE(Declare(uR"({ l::LIST{ n::INTEGER o::OPTION{ "\q" } ',' } })"));
  ASSERT_TRUE(Parse(u"1,2,\n")) << output;
  EXPECT_EQ(symbols, Symbols(std::vector<int>(4, msg::ERR_DECL_TYPE_LIT_3))) << output;
  EXPECT_EQ(Texts(u"I:l", u"I:l:n"), (TextList{u"1", u"2"}));
}

TEST_F(DataParseList, RepetitionThatReadsNothingEndsTheList) {
  ExpectCases({{u"{ l::LIST{ o::OPTION{ 'x' } } }", u"y\n", false, {msg::ERR_PARSE_TYPE_CAT_4}, {}}});
}

TEST_F(DataParseList, NestedListsKeyCellsByRowAndRunningIndex) {
  ASSERT_TRUE(Declare(u"{ rows::LIST{ '[' cells::LIST{ c::INTEGER ',' } ']' } }"));
  ASSERT_TRUE(Parse(u"[1,2,][3,]\n")) << output;
  EXPECT_EQ(Keys(u"I:rows"), (KeyList{{0}, {1}}));
  EXPECT_EQ(Elements(u"I:rows:cells", u"I:rows:cells:c"),
            (Keyed{{{0, 0}, u"1"}, {{0, 1}, u"2"}, {{1, 2}, u"3"}}));
}

TEST_F(DataParseList, LineParsesItsItemsOnOneLine) {
  ExpectCases({
      {u"{ l::LINE{ a::IDENTIFIER b::IDENTIFIER } r::STRING }", u"\n\n  abc def\nrest", true, {},
       {{u"I:l", u"abc def"}, {u"I:l:a", u"abc"}, {u"I:l:b", u"def"}, {u"I:r", u"rest"}}},
      {u"{ l::LINE{ a::INTEGER } r::STRING }", u"abc\nx\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
  });
}

TEST_F(DataParseList, DistanceTakesTheTextBeforeItsInnerMatch) {
  const char16_t* kDistance = u"{ d::DISTANCE{ ';' } r::STRING }";
  const char16_t* kStream = u"{ s::STREAM{ ';' } r::STRING }";
  ExpectCases({
      {kDistance, u"abc;def\n", true, {}, {{u"I:d", u"abc"}, {u"I:r", u"def"}}},
      // The white space that the inner match skips belongs to the text, all but what the
      // match itself needs; at the first try there is no text.
      {kDistance, u"abc ;def\n", true, {}, {{u"I:d", u"abc "}, {u"I:r", u"def"}}},
      {kDistance, u" abc \t\n ;def\n", true, {}, {{u"I:d", u" abc \t\n "}, {u"I:r", u"def"}}},
      {u"{ d::DISTANCE{ w::WHITESPACES } r::STRING }", u"ab  cd\n", true, {},
       {{u"I:d", u"ab "}, {u"I:d:w", u"  "}, {u"I:r", u"cd"}}},
      {kDistance, u";def\n", false, {msg::ERR_PARSE_TYPE_CAT_5}, {}},
      {kDistance, u"  ;x\n", false, {msg::ERR_PARSE_TYPE_CAT_5}, {}},
      {kDistance, u"abcdef\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {}},
      {kStream, u"  abc ;def\n", true, {}, {{u"I:s", u"abc"}, {u"I:r", u"def"}}},
      {kStream, u";def\n", true, {}, {{u"I:s", u""}, {u"I:r", u"def"}}},
      // Without inner items: the rest of the input, trimmed by STREAM only.
      {u"{ h::IDENTIFIER d::DISTANCE{} }", u"x abc\n\n", true, {}, {{u"I:h", u"x"}, {u"I:d", u" abc\n\n"}}},
      {u"{ h::IDENTIFIER s::STREAM{} }", u"x abc\n\n", true, {}, {{u"I:h", u"x"}, {u"I:s", u"abc"}}},
  });
}

// Every try is an attempt: the elements of a failed try go, those of the winning try
// stay with their nested elements.
TEST_F(DataParseList, FailedTriesLeaveNoListElements) {
  ASSERT_TRUE(Declare(u"{ d::DISTANCE{ nums::LIST{ n::INTEGER ',' } ';' } }"));
  ASSERT_TRUE(Parse(u"1,2,x 3,4,;\n")) << output;
  EXPECT_EQ(Value(u"I:d"), u"1,2,x "); // with the blank that the INTEGER skips
  EXPECT_EQ(Texts(u"I:d:nums", u"I:d:nums:n"), (TextList{u"3", u"4"}));

  ASSERT_TRUE(Declare(u"{ d::DISTANCE{ rows::LIST{ '[' cells::LIST{ c::INTEGER ',' } ']' } } }"));
  ASSERT_TRUE(Parse(u"x[1,2,][3,]\n")) << output;
  EXPECT_EQ(Value(u"I:d"), u"x");
  EXPECT_EQ(Keys(u"I:d:rows"), (KeyList{{0}, {1}}));
  EXPECT_EQ(Elements(u"I:d:rows:cells", u"I:d:rows:cells:c"),
            (Keyed{{{0, 0}, u"1"}, {{0, 1}, u"2"}, {{1, 2}, u"3"}}));
  for (const char16_t* name : {u"I:d:rows", u"I:d:rows:cells"}) {
    if (CVariableZOPCategoryList* list = List(name)) {
      for (const auto& [key, record] : list->GetElements())
        EXPECT_FALSE(key.IsTentative()) << Narrow(name);
    }
  }
}

} // namespace
} // namespace zop
