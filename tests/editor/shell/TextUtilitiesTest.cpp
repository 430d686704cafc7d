#include "editor/shell/TextUtilities.h"
#include "foundation/CharacterTests.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

TEST(ReplaceAllText, ReplacesLeftToRightWithoutOverlap) {
  struct Case {
    std::u16string text, search, replacement, expected;
  } cases[] = {
      {u"aaa", u"aa", u"b", u"ba"},
      {u"abab", u"ab", u"abab", u"abababab"}, // the replacement is not searched again
      {u"aXa", u"a", u"a", u"aXa"},
      {u"abc", u"", u"x", u"abc"},
      {u"", u"a", u"x", u""},
      {u"abc", u"d", u"x", u"abc"},
      {u"Abc", u"a", u"x", u"Abc"}, // case counts
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReplaceAllText(c.text, c.search, c.replacement), c.expected) << c.text;
}

TEST(MakeIdentifier, KeepsOnlyWhatZopGenTakesInAName) {
  struct Case {
    std::u16string name, expected;
  } cases[] = {
      {u"1a-b", u"_a_b"},
      {u"Gr\u00fc\u00dfe", u"Gr__e"},
      {u"", u""},
      {u"_x9", u"_x9"},
      {u"a b.c", u"a_b_c"},
      {u"\xD83D\xDE00", u"__"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakeIdentifier(c.name), c.expected) << c.name;
}

TEST(MakeIdentifier, EveryUnitOfTheResultIsAnIdentifierCharacter) {
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const std::u16string result = MakeIdentifier(std::u16string(u"a") + static_cast<char16_t>(unit));
    ASSERT_EQ(result.size(), 2u);
    ASSERT_TRUE(IsIdentifierChar(result[0]) && IsIdentifierChar(result[1])) << "U+" << std::hex
                                                                            << static_cast<unsigned>(unit);
  }
}

} // namespace
} // namespace zop
