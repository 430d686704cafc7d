#include "foundation/CharacterTests.h"
#include "foundation/StringUtils.h"
#include "foundation/Uuid.h"

#include <clocale>
#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace zop {
namespace {

// Results that must not depend on the C locale.
std::vector<bool> Classify() {
  std::vector<bool> results;
  for (const wchar_t* text : {L"\u00E9", L"a-b", L"1a", L"", L"_a1", L"\u00C4x9", L"a\u00A0"}) {
    results.push_back(IsIdentifier(text));
    results.push_back(IsBlank(text));
    results.push_back(HasNoBlank(text));
    results.push_back(IsAllDigits(text));
  }
  std::wstring trimmed = L"\t x\n";
  Trim(trimmed);
  results.push_back(trimmed == L"x");
  std::wstring lowered = L"\u00C4B\u0100";
  MakeLower(lowered);
  results.push_back(lowered == L"\u00C4b\u0101");
  return results;
}

TEST(CharacterTests, Identifiers) {
  struct Case {
    const wchar_t* text;
    bool identifier;
  };
  const Case cases[] = {{L"\u00E9", true}, {L"a-b", false}, {L"1a", false}, {L"", true},
                        {L"_a1", true},    {L"a\u0660", false}, {L"\u01C5x", true}};
  for (const Case& c : cases)
    EXPECT_EQ(IsIdentifier(c.text), c.identifier) << std::wstring(c.text).size();
  EXPECT_FALSE(IsIdentifierChar(L'\u00E9'));
  EXPECT_TRUE(IsIdentifierChar(L'_'));
  EXPECT_TRUE(IsBlank(L""));
  EXPECT_TRUE(IsAllDigits(L""));
  EXPECT_FALSE(IsAllDigits(L"1\u0661"));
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
  const std::wregex form(L"^[0-9A-F]{8}_[0-9A-F]{4}_4[0-9A-F]{3}_[89AB][0-9A-F]{3}_[0-9A-F]{12}$");
  std::set<std::wstring> seen;
  for (int i = 0; i < 1000; ++i) {
    std::wstring uuid = NewUuidText();
    EXPECT_TRUE(std::regex_match(uuid, form)) << i;
    seen.insert(uuid);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

} // namespace
} // namespace zop
