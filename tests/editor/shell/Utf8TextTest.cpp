#include "editor/shell/Utf8Text.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

TEST(WideToUtf8, EncodesCharactersAndPairs) {
  struct Case {
    std::u16string text;
    std::string expected;
  } cases[] = {
      {u"", ""},
      {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {u"a\u00e4\u20ac", "a\xC3\xA4\xE2\x82\xAC"},
      {std::u16string(1, u'\xD83D'), "\xEF\xBF\xBD"}, // half a pair
  };
  for (const Case& c : cases)
    EXPECT_EQ(WideToUtf8(c.text), c.expected) << c.text;
}

TEST(WideToUtf8Chars, ConvertsExactlyCountUnits) {
  const std::u16string text = u"ab\xD83D\xDE00z";
  EXPECT_EQ(WideToUtf8Chars(text.data(), 4), "ab\xF0\x9F\x98\x80");
  EXPECT_EQ(WideToUtf8Chars(text.data(), 0), "");
  EXPECT_EQ(WideToUtf8Chars(nullptr, 3), "");
}

} // namespace
} // namespace zop
