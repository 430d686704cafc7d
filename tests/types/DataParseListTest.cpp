// LIST, LINE, DISTANCE and STREAM: repetitions and their elements, one line at a time,
// and the text skipped up to an inner match.
#include "runtime/MessageIds.h"
#include "tests/types/DataParseSupport.h"

#include <string>
#include <vector>

namespace zop {
namespace {

using namespace test;

using Keyed = std::vector<std::pair<std::vector<std::int32_t>, std::wstring>>;
using TextList = std::vector<std::wstring>;
using KeyList = std::vector<std::vector<std::int32_t>>;

class DataParseList : public DataParseFixture {};

TEST_F(DataParseList, ListRepeatsItsElementUntilItFails) {
  struct Case {
    const wchar_t* input;
    bool ok;
    std::vector<int> ids;
    TextList numbers;
  };
  const Case cases[] = {
      {L"1,2,3,\n", true, {}, {L"1", L"2", L"3"}},
      // The 3 without its comma is no element and is left over.
      {L"1,2,3", false, {msg::ERR_PARSE_TYPE_CAT_3}, {L"1", L"2"}},
      {L"1,2,3\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {L"1", L"2"}},
      {L"", false, {msg::ERR_PARSE_TYPE_CAT_4}, {}},
      {L"\n", false, {msg::ERR_PARSE_TYPE_CAT_4}, {}},
  };
  ASSERT_TRUE(Declare(L"{ l::LIST{ n::INTEGER ',' } }"));
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.input));
    EXPECT_EQ(Parse(c.input), c.ok) << output;
    EXPECT_EQ(symbols, Symbols(c.ids)) << output;
    EXPECT_EQ(Texts(L"I:l", L"I:l:n"), c.numbers);
    if (c.ids == std::vector<int>{msg::ERR_PARSE_TYPE_CAT_4}) {
      EXPECT_NE(output.find("List I:l is empty"), std::string::npos) << output;
    }
  }
}

TEST_F(DataParseList, RepetitionThatReadsNothingEndsTheList) {
  ExpectCases({{L"{ l::LIST{ o::OPTION{ 'x' } } }", L"y\n", false, {msg::ERR_PARSE_TYPE_CAT_4}, {}}});
}

TEST_F(DataParseList, NestedListsKeyCellsByRowAndRunningIndex) {
  ASSERT_TRUE(Declare(L"{ rows::LIST{ '[' cells::LIST{ c::INTEGER ',' } ']' } }"));
  ASSERT_TRUE(Parse(L"[1,2,][3,]\n")) << output;
  EXPECT_EQ(Keys(L"I:rows"), (KeyList{{0}, {1}}));
  EXPECT_EQ(Elements(L"I:rows:cells", L"I:rows:cells:c"),
            (Keyed{{{0, 0}, L"1"}, {{0, 1}, L"2"}, {{1, 2}, L"3"}}));
}

TEST_F(DataParseList, LineParsesItsItemsOnOneLine) {
  ExpectCases({
      {L"{ l::LINE{ a::IDENTIFIER b::IDENTIFIER } r::STRING }", L"\n\n  abc def\nrest", true, {},
       {{L"I:l", L"abc def"}, {L"I:l:a", L"abc"}, {L"I:l:b", L"def"}, {L"I:r", L"rest"}}},
      {L"{ l::LINE{ a::INTEGER } r::STRING }", L"abc\nx\n", false, {msg::ERR_PARSE_TYPE_ELEM_1}, {}},
  });
}

TEST_F(DataParseList, DistanceTakesTheTextBeforeItsInnerMatch) {
  const wchar_t* kDistance = L"{ d::DISTANCE{ ';' } r::STRING }";
  const wchar_t* kStream = L"{ s::STREAM{ ';' } r::STRING }";
  ExpectCases({
      {kDistance, L"abc;def\n", true, {}, {{L"I:d", L"abc"}, {L"I:r", L"def"}}},
      // The blank before the terminator is not part of the text.
      {kDistance, L"abc ;def\n", true, {}, {{L"I:d", L"abc"}, {L"I:r", L"def"}}},
      {kDistance, L";def\n", false, {msg::ERR_PARSE_TYPE_CAT_5}, {}},
      {kDistance, L"  ;x\n", false, {msg::ERR_PARSE_TYPE_CAT_5}, {}},
      {kDistance, L"abcdef\n", false, {msg::ERR_PARSE_TYPE_CAT_3}, {}},
      {kStream, L"  abc ;def\n", true, {}, {{L"I:s", L"abc"}, {L"I:r", L"def"}}},
      {kStream, L";def\n", true, {}, {{L"I:s", L""}, {L"I:r", L"def"}}},
      // Without inner items: the rest of the input, trimmed by STREAM only.
      {L"{ h::IDENTIFIER d::DISTANCE{} }", L"x abc\n\n", true, {}, {{L"I:h", L"x"}, {L"I:d", L" abc\n\n"}}},
      {L"{ h::IDENTIFIER s::STREAM{} }", L"x abc\n\n", true, {}, {{L"I:h", L"x"}, {L"I:s", L"abc"}}},
  });
}

// Every try is an attempt: the elements of a failed try go, those of the winning try
// stay with their nested elements.
TEST_F(DataParseList, FailedTriesLeaveNoListElements) {
  ASSERT_TRUE(Declare(L"{ d::DISTANCE{ nums::LIST{ n::INTEGER ',' } ';' } }"));
  ASSERT_TRUE(Parse(L"1,2,x 3,4,;\n")) << output;
  EXPECT_EQ(Value(L"I:d"), L"1,2,x");
  EXPECT_EQ(Texts(L"I:d:nums", L"I:d:nums:n"), (TextList{L"3", L"4"}));

  ASSERT_TRUE(Declare(L"{ d::DISTANCE{ rows::LIST{ '[' cells::LIST{ c::INTEGER ',' } ']' } } }"));
  ASSERT_TRUE(Parse(L"x[1,2,][3,]\n")) << output;
  EXPECT_EQ(Value(L"I:d"), L"x");
  EXPECT_EQ(Keys(L"I:d:rows"), (KeyList{{0}, {1}}));
  EXPECT_EQ(Elements(L"I:d:rows:cells", L"I:d:rows:cells:c"),
            (Keyed{{{0, 0}, L"1"}, {{0, 1}, L"2"}, {{1, 2}, L"3"}}));
  for (const wchar_t* name : {L"I:d:rows", L"I:d:rows:cells"}) {
    if (CVariableZOPCategoryList* list = List(name)) {
      for (const auto& [key, record] : list->GetElements())
        EXPECT_FALSE(key.IsTentative()) << Narrow(name);
    }
  }
}

} // namespace
} // namespace zop
