#include "foundation/StringUtils.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace zop {
namespace {

TEST(StringUtilsReplaceAll, ReplacesLeftToRightWithoutRescanning) {
  struct Case {
    std::wstring text, search, replacement, expected;
  } cases[] = {
      {L"aaa", L"aa", L"b", L"ba"},
      {L"a///b", L"//", L"/", L"a//b"},
      {L"a.b.c", L".", L"::", L"a::b::c"},
      {L".a.", L".", L"", L"a"},
      {L"xx", L"x", L"xx", L"xxxx"}, // the replacement is not searched again
      {L"abc", L"abc", L"z", L"z"},
      {L"abc", L"x", L"y", L"abc"},
      {L"", L"x", L"y", L""},
      {L"abc", L"", L"y", L"abc"},
      {L"abab", L"ab", L"ab", L"abab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + L" / " + c.search + L" / " + c.replacement);
    EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.expected);
  }
}

TEST(StringUtilsReplaceAll, HandlesManyOccurrences) {
  std::wstring text;
  std::wstring expected;
  for (int i = 0; i < 200000; ++i) {
    text += L"a<>";
    expected += L"a[]";
  }
  EXPECT_EQ(ReplaceAll(ReplaceAll(text, L"<", L"["), L">", L"]"), expected);
}

TEST(StringUtilsGetLineOfText, PicksOneLine) {
  struct Case {
    std::wstring text;
    int line;
    std::wstring expected;
  } cases[] = {
      {L"a\r\nb\nc", 0, L""},     {L"a\r\nb\nc", 1, L"a"}, {L"a\r\nb\nc", 2, L"b"},
      {L"a\r\nb\nc", 3, L"c"},    {L"a\r\nb\nc", 4, L""},  {L"a\r\nb\nc", -1, L""},
      {L"only\n", 1, L"only"},    {L"only\n", 2, L""},     {L"a\n\nb", 2, L""},
      {L"a\n\nb", 3, L"b"},       {L"", 1, L""},           {L"x\r\r\ny", 1, L"x\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " line " << c.line);
    EXPECT_EQ(GetLineOfText(c.text, c.line), c.expected);
  }
}

TEST(StringUtilsStripEnclosingCharacters, DropsFirstAndLast) {
  struct Case {
    std::wstring text, expected;
  } cases[] = {
      {L"\"x\"", L"x"}, {L"(a b)", L"a b"}, {L"[]", L""}, {L"x", L""}, {L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StripEnclosingCharacters(c.text), c.expected);
  }
}

TEST(StringUtilsTrim, RemovesSpaceAndControlAtTheEnds) {
  struct Case {
    std::wstring text, both, left, right;
  } cases[] = {
      {L"\t x\n", L"x", L"x\n", L"\t x"},
      {L"   ", L"", L"", L""},
      {L"", L"", L"", L""},
      {L"a b", L"a b", L"a b", L"a b"},
      {L"\x01\x7F" L"a\x0085", L"a", L"a\x0085", L"\x01\x7F" L"a"},
      {L"\x3000x\x00A0", L"x", L"x\x00A0", L"\x3000x"},
      {L"\x00E9", L"\x00E9", L"\x00E9", L"\x00E9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::wstring both = c.text, left = c.text, right = c.text;
    Trim(both);
    TrimLeft(left);
    TrimRight(right);
    EXPECT_EQ(both, c.both);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
  }
}

TEST(StringUtilsAppendWithCrLf, WritesLineFeedsAsCrLf) {
  struct Case {
    std::wstring destination, text, expected;
  } cases[] = {
      {L"ab", L"x\ny", L"abx\r\ny"},
      {L"", L"\r\n", L"\r\r\n"},
      {L"", L"\n\n", L"\r\n\r\n"},
      {L"d", L"", L"d"},
      {L"\n", L"\r", L"\n\r"}, // the destination is not touched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination + L" + " + c.text);
    std::wstring destination = c.destination;
    AppendWithCrLf(destination, c.text);
    EXPECT_EQ(destination, c.expected);
  }
}

TEST(StringUtilsStripQualifier, KeepsTextAfterLastColon) {
  struct Case {
    std::wstring name, expected;
  } cases[] = {
      {L"A::B", L"B"}, {L"abc", L"abc"}, {L"x:y:z", L"z"}, {L"a:", L""}, {L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StripQualifier(c.name), c.expected);
  }
}

TEST(StringUtilsSplitBySemicolon, ReplacesListByNonEmptyItems) {
  struct Case {
    std::wstring text;
    std::vector<std::wstring> expected;
  } cases[] = {
      {L";a;;b;", {L"a", L"b"}},
      {L"a", {L"a"}},
      {L" a ; b", {L" a ", L" b"}},
      {L";;;", {}},
      {L"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::wstring> list{L"stale"};
    SplitBySemicolon(list, c.text);
    EXPECT_EQ(list, c.expected);
  }
}

TEST(StringUtilsUnescapeString, ResolvesEscapes) {
  struct Case {
    std::wstring text, expected;
  } cases[] = {
      {L"\\\"\\'\\\\\\a\\b\\f\\n\\r\\t\\v", L"\"'\\\a\b\f\n\r\t\v"},
      {L"\\$\\$", L"$$"},
      {L"\\t\\q", L"\t"},
      {L"C:\\data", L"C:ata"},
      {L"abc\\", L"abc\\"},
      {L"\\\\\\", L"\\\\"},  // an escaped backslash, then a lone one at the end
      {L"\\\\n", L"\\n"},    // the resolved backslash does not start a new escape
      {L"\\", L"\\"},
      {L"plain $ text", L"plain $ text"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::wstring text = c.text;
    UnescapeString(text);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(StringUtilsMakePositionMark, KeepsWhiteSpaceWidths) {
  struct Case {
    int column;
    std::wstring line, expected;
  } cases[] = {
      {3, L"\tab", L"\t  ^"},
      {10, L"ab", L"  ^"},
      {0, L"abc", L"^"},
      {-2, L"abc", L"^"},
      {2, L"", L"^"},
      {4, L"a \x01" L"bc", L"  \x01 ^"},
      {1, L"\x3000x", L"\x3000^"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << " " << c.line);
    EXPECT_EQ(MakePositionMark(c.column, c.line), c.expected);
  }
}

TEST(StringUtilsMakeLower, LowersFromFixedTables) {
  struct Case {
    std::wstring text, expected;
  } cases[] = {
      {L"\x00C4" L"B\x0100", L"\x00C4" L"b\x0101"}, // Latin-1 capitals stay
      {L"ABC xyz 09", L"abc xyz 09"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::wstring text = c.text;
    EXPECT_TRUE(MakeLower(text));
    EXPECT_EQ(text, c.expected);
  }
}

TEST(StringUtilsIntToText, WritesPlainDecimal) {
  struct Case {
    std::int32_t value;
    std::wstring expected;
  } cases[] = {
      {-12, L"-12"},
      {0, L"0"},
      {1234567, L"1234567"},
      {std::numeric_limits<std::int32_t>::max(), L"2147483647"},
      {std::numeric_limits<std::int32_t>::min(), L"-2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IntToText(c.value), c.expected);
  }
}

TEST(StringUtilsAddressToText, WritesAllSixteenHexDigits) {
  EXPECT_EQ(AddressToText(nullptr), L"");
  EXPECT_EQ(AddressToText(reinterpret_cast<const void*>(std::uintptr_t{0xABC})),
            L"0000000000000ABC");

  int values[2] = {};
  std::wstring first = AddressToText(&values[0]);
  std::wstring second = AddressToText(&values[1]);
  ASSERT_EQ(first.size(), 16u);
  EXPECT_EQ(std::stoull(first, nullptr, 16), reinterpret_cast<std::uintptr_t>(&values[0]));
  EXPECT_EQ(first.find_first_not_of(L"0123456789ABCDEF"), std::wstring::npos);
  EXPECT_NE(first, second);
}

} // namespace
} // namespace zop
