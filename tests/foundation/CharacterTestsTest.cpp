#include "foundation/CharacterTests.h"
#include "foundation/StringUtils.h"
#include "foundation/Uuid.h"
#include "tests/support/Text.h"

#include <clocale>
#include <cstdint>
#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace zop {
namespace {

// Results that must not depend on the C locale.
std::vector<bool> Classify() {
  std::vector<bool> results;
  for (const char16_t* text : {u"\u00E9", u"a-b", u"1a", u"", u"_a1", u"\u00C4x9", u"a\u00A0"}) {
    results.push_back(IsIdentifier(text));
    results.push_back(IsBlank(text));
    results.push_back(HasNoBlank(text));
    results.push_back(IsAllDigits(text));
  }
  std::u16string trimmed = u"\t x\n";
  Trim(trimmed);
  results.push_back(trimmed == u"x");
  std::u16string lowered = u"\u00C4B\u0100";
  MakeLower(lowered);
  results.push_back(lowered == u"\u00C4b\u0101");
  return results;
}

TEST(CharacterTests, Identifiers) {
  struct Case {
    const char16_t* text;
    bool identifier;
  };
  const Case cases[] = {{u"\u00E9", true}, {u"a-b", false}, {u"1a", false}, {u"", true},
                        {u"_a1", true},    {u"a\u0660", false}, {u"\u01C5x", true}};
  for (const Case& c : cases)
    EXPECT_EQ(IsIdentifier(c.text), c.identifier) << std::u16string(c.text).size();
  EXPECT_FALSE(IsIdentifierChar(u'\u00E9'));
  EXPECT_TRUE(IsIdentifierChar(u'_'));
  EXPECT_TRUE(IsBlank(u""));
  EXPECT_TRUE(IsAllDigits(u""));
  EXPECT_FALSE(IsAllDigits(u"1\u0661"));
}

// The inline shortcut below U+0080 gives what the tables give, for every unit.
TEST(CharacterTests, SpaceOrControlAgreesWithTheTables) {
  for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const auto c = static_cast<char16_t>(unit);
    ASSERT_EQ(IsSpaceOrControl(c), IsSpaceOrControlByTable(c)) << unit;
  }
  EXPECT_TRUE(IsSpaceOrControl(u'\x7F'));
  EXPECT_TRUE(IsSpaceOrControl(u'\u00A0'));
  EXPECT_FALSE(IsSpaceOrControl(u'!'));
}

TEST(CharacterTests, SameInEveryLocale) {
  std::string previous = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "C");
  std::vector<bool> inC = Classify();
  if (std::setlocale(LC_ALL, "C.UTF-8")) {
    EXPECT_EQ(Classify(), inC);
  }
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(inC.back(), true);
  EXPECT_EQ(inC[inC.size() - 2], true);
}

TEST(Uuid, ThousandDistinctVersionFourTexts) {
  const std::regex form("^[0-9A-F]{8}_[0-9A-F]{4}_4[0-9A-F]{3}_[89AB][0-9A-F]{3}_[0-9A-F]{12}$");
  std::set<std::u16string> seen;
  for (int i = 0; i < 1000; ++i) {
    std::u16string uuid = NewUuidText();
    EXPECT_TRUE(std::regex_match(test::Utf8(uuid), form)) << i;
    seen.insert(uuid);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

} // namespace
} // namespace zop
