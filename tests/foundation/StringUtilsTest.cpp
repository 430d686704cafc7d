#include "foundation/StringUtils.h"
#include "foundation/Text16.h"
#include "platform/LargeBlocks.h"
#include "tests/support/Text.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace zop {
namespace {

TEST(StringUtilsReplaceAll, ReplacesLeftToRightWithoutRescanning) {
  struct Case {
    std::u16string text, search, replacement, expected;
  } cases[] = {
      {u"aaa", u"aa", u"b", u"ba"},
      {u"a///b", u"//", u"/", u"a//b"},
      {u"a.b.c", u".", u"::", u"a::b::c"},
      {u".a.", u".", u"", u"a"},
      {u"xx", u"x", u"xx", u"xxxx"}, // the replacement is not searched again
      {u"abc", u"abc", u"z", u"z"},
      {u"abc", u"x", u"y", u"abc"},
      {u"", u"x", u"y", u""},
      {u"abc", u"", u"y", u"abc"},
      {u"abab", u"ab", u"ab", u"abab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + u" / " + c.search + u" / " + c.replacement);
    EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.expected);
  }
}

TEST(StringUtilsReplaceAll, HandlesManyOccurrences) {
  std::u16string text;
  std::u16string expected;
  for (int i = 0; i < 200000; ++i) {
    text += u"a<>";
    expected += u"a[]";
  }
  EXPECT_EQ(ReplaceAll(ReplaceAll(text, u"<", u"["), u">", u"]"), expected);
}

TEST(StringUtilsGetLineOfText, PicksOneLine) {
  struct Case {
    std::u16string text;
    int line;
    std::u16string expected;
  } cases[] = {
      {u"a\r\nb\nc", 0, u""},     {u"a\r\nb\nc", 1, u"a"}, {u"a\r\nb\nc", 2, u"b"},
      {u"a\r\nb\nc", 3, u"c"},    {u"a\r\nb\nc", 4, u""},  {u"a\r\nb\nc", -1, u""},
      {u"only\n", 1, u"only"},    {u"only\n", 2, u""},     {u"a\n\nb", 2, u""},
      {u"a\n\nb", 3, u"b"},       {u"", 1, u""},           {u"x\r\r\ny", 1, u"x\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " line " << c.line);
    EXPECT_EQ(GetLineOfText(c.text, c.line), c.expected);
  }
}

TEST(StringUtilsStripEnclosingCharacters, DropsFirstAndLast) {
  struct Case {
    std::u16string text, expected;
  } cases[] = {
      {u"\"x\"", u"x"}, {u"(a b)", u"a b"}, {u"[]", u""}, {u"x", u""}, {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StripEnclosingCharacters(c.text), c.expected);
  }
}

TEST(StringUtilsTrim, RemovesSpaceAndControlAtTheEnds) {
  struct Case {
    std::u16string text, both, left, right;
  } cases[] = {
      {u"\t x\n", u"x", u"x\n", u"\t x"},
      {u"   ", u"", u"", u""},
      {u"", u"", u"", u""},
      {u"a b", u"a b", u"a b", u"a b"},
      {u"\x01\x7F" u"a\x0085", u"a", u"a\x0085", u"\x01\x7F" u"a"},
      {u"\x3000x\x00A0", u"x", u"x\x00A0", u"\x3000x"},
      {u"\x00E9", u"\x00E9", u"\x00E9", u"\x00E9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::u16string both = c.text, left = c.text, right = c.text;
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
    std::u16string destination, text, expected;
  } cases[] = {
      {u"ab", u"x\ny", u"abx\r\ny"},
      {u"", u"\r\n", u"\r\r\n"},
      {u"", u"\n\n", u"\r\n\r\n"},
      {u"d", u"", u"d"},
      {u"\n", u"\r", u"\n\r"}, // the destination is not touched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination + u" + " + c.text);
    std::u16string destination = c.destination;
    AppendWithCrLf(destination, c.text);
    EXPECT_EQ(destination, c.expected);
  }
}

TEST(StringUtilsAppendGrowing, KeepsTheTextAndAtMostHalfItsLengthSpare) {
  struct Case {
    const char* name;
    std::u16string start;
    std::u16string piece;
    int appends;
  };
  const Case cases[] = {
      {"from empty, one unit at a time", u"", u"x", 100000},
      {"from a short text, pieces of 17", u"abc", u"0123456789abcdef\n", 20000},
      {"one piece larger than the text", u"ab", std::u16string(5000, u'y'), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string grown = c.start;
    std::u16string expected = c.start;
    for (int i = 0; i < c.appends; ++i) {
      AppendGrowing(grown, c.piece);
      expected += c.piece;
      ASSERT_LE(grown.capacity(), std::max<std::size_t>(30, grown.size() + grown.size() / 2 + 1));
    }
    EXPECT_EQ(grown, expected);
  }
}

// A full text grows to the length its caller expects only where its room is a large
// block of its own (memory only where written), and never past sixteen times its length.
TEST(StringUtilsAppendGrowing, TakesTheExpectedRoomForALargeTextOnly) {
  const std::size_t large = kLargeBlockBytes / sizeof(char16_t); // units of a large block
  struct Case {
    const char* name;
    std::size_t length;   // of the full text before the append
    std::size_t expected; // what the caller expects
    std::size_t least, most; // the room after the append
  };
  const Case cases[] = {
      {"a short text ignores the expectation", 1000, 1'000'000, 1001, 1502},
      {"a large text takes the expected room", large, 9 * large, 9 * large, 9 * large},
      {"an expectation below 1.5 times is not taken", large, large + 2, large + 1 + (large + 1) / 2,
       large + 1 + (large + 1) / 2},
      {"at most sixteen times the length", large, 100 * large, 16 * (large + 1), 16 * (large + 1)},
      {"no expectation", large, 0, large + 1 + (large + 1) / 2, large + 1 + (large + 1) / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string text(c.length, u'a');
    text.shrink_to_fit();
    ASSERT_EQ(text.capacity(), c.length);
    AppendGrowing(text, u"b", c.expected);
    EXPECT_GE(text.capacity(), c.least);
    EXPECT_LE(text.capacity(), c.most);
    ASSERT_EQ(text.size(), c.length + 1);
    EXPECT_EQ(text.back(), u'b');
    EXPECT_EQ(text.find_first_not_of(u'a'), c.length);
  }
}

TEST(StringUtilsFreeText, GivesTheRoomOfALargeTextBack) {
  std::u16string assigned(100000, u'x');
  assigned = std::u16string();
  std::u16string freed(100000, u'x');
  FreeText(freed);
  EXPECT_TRUE(freed.empty());
  // An assignment keeps the room; the room is what a released input or scratch text
  // must give back.
  EXPECT_GE(assigned.capacity(), 100000u);
  EXPECT_LT(freed.capacity(), 100u);
}

TEST(StringUtilsStripQualifier, KeepsTextAfterLastColon) {
  struct Case {
    std::u16string name, expected;
  } cases[] = {
      {u"A::B", u"B"}, {u"abc", u"abc"}, {u"x:y:z", u"z"}, {u"a:", u""}, {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StripQualifier(c.name), c.expected);
  }
}

TEST(StringUtilsSplitQualifier, SplitsAtLastColon) {
  struct Case {
    std::u16string name, qualifier, unqualified;
    bool qualified;
  } cases[] = {
      {u"dir:FILE", u"dir", u"FILE", true}, {u"FILE", u"", u"FILE", false}, {u"a:b:FILE", u"a:b", u"FILE", true},
      {u":FILE", u"", u"FILE", true},       {u"dir:", u"dir", u"", true},  {u"", u"", u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QualifiedName split = SplitQualifier(c.name);
    EXPECT_EQ(split.qualifier, c.qualifier);
    EXPECT_EQ(split.name, c.unqualified);
    EXPECT_EQ(split.qualified, c.qualified);
  }
}

TEST(StringUtilsSplitBySemicolon, ReplacesListByNonEmptyItems) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> expected;
  } cases[] = {
      {u";a;;b;", {u"a", u"b"}},
      {u"a", {u"a"}},
      {u" a ; b", {u" a ", u" b"}},
      {u";;;", {}},
      {u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::u16string> list{u"stale"};
    SplitBySemicolon(list, c.text);
    EXPECT_EQ(list, c.expected);
  }
}

TEST(StringUtilsUnescapeString, ResolvesEscapes) {
  struct Case {
    std::u16string text, expected;
  } cases[] = {
      {u"\\\"\\'\\\\\\a\\b\\f\\n\\r\\t\\v", u"\"'\\\a\b\f\n\r\t\v"},
      {u"\\$\\$", u"$$"},
      {u"\\t\\q", u"\t"},
      {u"C:\\data", u"C:ata"},
      {u"abc\\", u"abc\\"},
      {u"\\\\\\", u"\\\\"},  // an escaped backslash, then a lone one at the end
      {u"\\\\n", u"\\n"},    // the resolved backslash does not start a new escape
      {u"\\", u"\\"},
      {u"plain $ text", u"plain $ text"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::u16string text = c.text;
    UnescapeString(text);
    EXPECT_EQ(text, c.expected);
    std::u16string appended = u"<";
    AppendUnescaped(appended, c.text);
    EXPECT_EQ(appended, u"<" + c.expected);
  }
}

TEST(StringUtilsMakePositionMark, KeepsWhiteSpaceWidths) {
  struct Case {
    int column;
    std::u16string line, expected;
  } cases[] = {
      {3, u"\tab", u"\t  ^"},
      {10, u"ab", u"  ^"},
      {0, u"abc", u"^"},
      {-2, u"abc", u"^"},
      {2, u"", u"^"},
      {4, u"a \x01" u"bc", u"  \x01 ^"},
      {1, u"\x3000x", u"\x3000^"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << " " << c.line);
    EXPECT_EQ(MakePositionMark(c.column, c.line), c.expected);
  }
}

TEST(StringUtilsMakeLower, LowersFromFixedTables) {
  struct Case {
    std::u16string text, expected;
  } cases[] = {
      {u"\x00C4" u"B\x0100", u"\x00C4" u"b\x0101"}, // Latin-1 capitals stay
      {u"ABC xyz 09", u"abc xyz 09"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::u16string text = c.text;
    EXPECT_TRUE(MakeLower(text));
    EXPECT_EQ(text, c.expected);
  }
}

TEST(StringUtilsMakeUpper, RaisesFromFixedTables) {
  struct Case {
    std::u16string text, expected;
  } cases[] = {
      {u"abc-\x00E4-\x0101", u"ABC-\x00E4-\x0100"}, // Latin-1 small letters stay
      {u"\x00DF\x0149\xFB00", u"\x00DF\x0149\xFB00"}, // no single-unit capital: unchanged
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::u16string text = c.text;
    EXPECT_TRUE(MakeUpper(text));
    EXPECT_EQ(text, c.expected);
  }
}

TEST(StringUtilsIntToText, WritesPlainDecimal) {
  struct Case {
    std::int32_t value;
    std::u16string expected;
  } cases[] = {
      {-12, u"-12"},
      {0, u"0"},
      {1234567, u"1234567"},
      {std::numeric_limits<std::int32_t>::max(), u"2147483647"},
      {std::numeric_limits<std::int32_t>::min(), u"-2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IntToText(c.value), c.expected);
  }
}

TEST(StringUtilsAddressToText, WritesAllSixteenHexDigits) {
  EXPECT_EQ(AddressToText(nullptr), u"");
  EXPECT_EQ(AddressToText(reinterpret_cast<const void*>(std::uintptr_t{0xABC})),
            u"0000000000000ABC");

  int values[2] = {};
  std::u16string first = AddressToText(&values[0]);
  std::u16string second = AddressToText(&values[1]);
  ASSERT_EQ(first.size(), 16u);
  EXPECT_EQ(std::stoull(test::Utf8(first), nullptr, 16), reinterpret_cast<std::uintptr_t>(&values[0]));
  EXPECT_EQ(first.find_first_not_of(u"0123456789ABCDEF"), std::u16string::npos);
  EXPECT_NE(first, second);
}

} // namespace
} // namespace zop
