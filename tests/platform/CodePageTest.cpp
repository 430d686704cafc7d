#include "platform/CodePage.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <string>

namespace zop {
namespace {

TEST(CodePageWindows1252, TableEntries) {
  const struct {
    unsigned char byte;
    char16_t unit;
  } cases[] = {
      {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
      {0x82, 0x201A}, {0x83, 0x0192}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x8D, 0x008D},
      {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x96, 0x2013},
      {0x99, 0x2122}, {0x9D, 0x009D}, {0x9E, 0x017E}, {0x9F, 0x0178}, {0xA0, 0x00A0},
      {0xE9, 0x00E9}, {0xFF, 0x00FF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(Windows1252ToUnit(c.byte), c.unit);
    unsigned char byte = 0;
    ASSERT_TRUE(UnitToWindows1252(c.unit, byte));
    EXPECT_EQ(byte, c.byte);
  }
}

// The table is a bijection between the 256 bytes and 256 units; no other unit has a byte.
TEST(CodePageWindows1252, ExactlyTheTableUnitsHaveBytes) {
  int mapped = 0;
  for (char32_t code = 0; code <= 0xFFFF; ++code) {
    const auto unit = static_cast<char16_t>(code);
    unsigned char byte = 0;
    if (!UnitToWindows1252(unit, byte))
      continue;
    ++mapped;
    ASSERT_EQ(Windows1252ToUnit(byte), unit) << std::hex << int(unit);
  }
  EXPECT_EQ(mapped, 256);

  unsigned char byte = 0;
  for (const char16_t unit : {char16_t(0x80), char16_t(0x98), char16_t(0x9F), char16_t(0x100),
                             char16_t(0xD800), char16_t(0xFFFF)})
    EXPECT_FALSE(UnitToWindows1252(unit, byte)) << std::hex << int(unit);
}

TEST(CodePageWindows1252, AllBytesRoundTripWithoutDefaultChar) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += static_cast<char>(b);
  for (const unsigned codePage : {kCodePageAnsi, kCodePageWindows1252}) {
    SCOPED_TRACE(codePage);
    const std::u16string text = DecodeCodePage(all, codePage);
    ASSERT_EQ(text.size(), 256u);
    bool usedDefaultChar = true;
    EXPECT_EQ(EncodeCodePage(text, codePage, usedDefaultChar), all);
    EXPECT_FALSE(usedDefaultChar);
  }
}

TEST(CodePageWindows1252, EncodeUsesDefaultCharOutsideTable) {
  const struct {
    std::u16string text;
    std::string bytes;
    bool usedDefaultChar;
  } cases[] = {
      {u"", "", false},
      {u"abc", "abc", false},
      {u"\x00E9\x20AC", "\xE9\x80", false},
      {u"\x0100", "?", true},
      {u"\x0080", "?", true},
      {u"a\x0100" u"b", "a?b", true},
      {u"?", "?", false},                    // a real '?' is no default char
      {u"\xD83D\xDE00", "??", true},         // one '?' per unit
      {u"\x0178\x0153", "\x9F\x9C", false},
  };
  for (const unsigned codePage : {kCodePageAnsi, kCodePageWindows1252, 437u, 1251u}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << codePage << " #" << (&c - cases));
      bool usedDefaultChar = !c.usedDefaultChar;  // must be overwritten either way
      EXPECT_EQ(EncodeCodePage(c.text, codePage, usedDefaultChar), c.bytes);
      EXPECT_EQ(usedDefaultChar, c.usedDefaultChar);
    }
  }
}

TEST(CodePageWindows1252, OtherCodePagesDecodeAs1252) {
  EXPECT_EQ(DecodeCodePage("\x80\x9F" "a", 437), u"\x20AC\x0178" u"a");
  EXPECT_EQ(DecodeCodePage("\x80\x9F" "a", 1251), u"\x20AC\x0178" u"a");
}

TEST(CodePageUtf8, ConvertsThroughUtf8AndNeverUsesDefaultChar) {
  const std::string bytes = "\xC4\x80\xE2\x82\xAC\xF0\x9F\x98\x80\xFF";
  const std::u16string text = u"\x0100\x20AC\xD83D\xDE00\xDCFF";
  EXPECT_EQ(DecodeCodePage(bytes, kCodePageUtf8), text);

  bool usedDefaultChar = true;
  EXPECT_EQ(EncodeCodePage(text, kCodePageUtf8, usedDefaultChar), bytes);
  EXPECT_FALSE(usedDefaultChar);

  // A lone surrogate is replaced, still without the flag.
  usedDefaultChar = true;
  EXPECT_EQ(EncodeCodePage(u"\xD800", kCodePageUtf8, usedDefaultChar), "\xEF\xBF\xBD");
  EXPECT_FALSE(usedDefaultChar);
}

} // namespace
} // namespace zop
