#include "platform/Utf8.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace zop {
namespace {

std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += digits[b >> 4];
    out += digits[b & 0xF];
    out += ' ';
  }
  return out;
}

struct Pair {
  std::string bytes;
  std::u16string text;
};

// Valid UTF-8 and its UTF-16 form, converted exactly in both directions.
TEST(Utf8Conversion, ValidTextConvertsBothWays) {
  const Pair cases[] = {
      {"", u""},
      {"abc\n", u"abc\n"},
      {std::string("\0x", 2), std::u16string(u"\0x", 2)},
      {"\x7F", u"\x7F"},
      {"\xC2\x80", u"\x0080"},
      {"\xC3\xA9", u"\x00E9"},
      {"\xDF\xBF", u"\x07FF"},
      {"\xE0\xA0\x80", u"\x0800"},
      {"\xE2\x82\xAC", u"\x20AC"},
      {"\xED\x9F\xBF", u"\xD7FF"},
      {"\xEE\x80\x80", u"\xE000"},
      {"\xEF\xBF\xBD", u"\xFFFD"},
      {"\xEF\xBF\xBF", u"\xFFFF"},
      {"\xF0\x90\x80\x80", u"\xD800\xDC00"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
      {"a\xC3\xA4\xF0\x9F\x98\x80z", u"a\x00E4\xD83D\xDE00z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text);
    EXPECT_EQ(Utf16ToUtf8(c.text), c.bytes);
  }
}

// Every byte that is not part of valid UTF-8 becomes U+DC80 + (byte - 0x80) on its own,
// and the bytes come back unchanged.
TEST(Utf8Conversion, InvalidBytesAreEscapedAndComeBack) {
  const Pair cases[] = {
      {"a\xFF" "b", u"a\xDCFF" u"b"},
      {"\x80", u"\xDC80"},                                     // lone continuation
      {"\xBF\x80", u"\xDCBF\xDC80"},
      {"\xC3", u"\xDCC3"},                                     // truncated at the end
      {"\xE2\x82", u"\xDCE2\xDC82"},
      {"\xF0\x9F\x98", u"\xDCF0\xDC9F\xDC98"},
      {"\xC3" "a", u"\xDCC3" u"a"},                            // continuation missing
      {"\xE2\x82\xC3\xA9", u"\xDCE2\xDC82\x00E9"},             // valid text after a break
      {"\xC0\xAF", u"\xDCC0\xDCAF"},                           // overlong
      {"\xC1\xBF", u"\xDCC1\xDCBF"},
      {"\xE0\x9F\xBF", u"\xDCE0\xDC9F\xDCBF"},
      {"\xF0\x8F\xBF\xBF", u"\xDCF0\xDC8F\xDCBF\xDCBF"},
      {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},                 // encoded surrogates
      {"\xED\xBF\xBF", u"\xDCED\xDCBF\xDCBF"},
      {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},       // above U+10FFFF
      {"\xF5\x80\x80\x80", u"\xDCF5\xDC80\xDC80\xDC80"},
      {"\xF8\x88\x80\x80\x80", u"\xDCF8\xDC88\xDC80\xDC80\xDC80"},
      {"\xFE\xFF", u"\xDCFE\xDCFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    EXPECT_EQ(Utf8ToUtf16(c.bytes), c.text);
    EXPECT_EQ(Utf16ToUtf8(c.text), c.bytes);
  }
}

TEST(Utf8Conversion, EveryByteStringRoundTrips) {
  // All strings of one and two bytes, exhaustively.
  for (int a = 0; a < 256; ++a) {
    const std::string one(1, static_cast<char>(a));
    ASSERT_EQ(Utf16ToUtf8(Utf8ToUtf16(one)), one) << Hex(one);
    for (int b = 0; b < 256; ++b) {
      const std::string two{static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(Utf16ToUtf8(Utf8ToUtf16(two)), two) << Hex(two);
    }
  }

  // Longer random strings, built partly from fragments of valid sequences so that lead
  // and continuation bytes meet often.
  const std::string fragments[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                "\xED\xA0\x80", "\xF4\x90"};
  std::mt19937 random(12345);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      if (random() % 3 == 0)
        bytes += fragments[random() % std::size(fragments)];
      else
        bytes += static_cast<char>(random() % 256);
    }
    ASSERT_EQ(Utf16ToUtf8(Utf8ToUtf16(bytes)), bytes) << Hex(bytes);
  }
}

TEST(Utf8Conversion, EveryUtf16TextRoundTrips) {
  for (char32_t code = 0; code <= 0xFFFF; ++code) {
    const auto unit = static_cast<char16_t>(code);
    if (unit >= 0xD800 && unit <= 0xDFFF)
      continue;
    const std::u16string text(1, unit);
    ASSERT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text) << std::hex << int(unit);
  }
  for (char16_t high = 0xD800; high <= 0xDBFF; high += 0x3F) {
    for (char16_t low = 0xDC00; low <= 0xDFFF; low += 0x3F) {
      const std::u16string text{high, low};
      ASSERT_EQ(Utf16ToUtf8(text).size(), 4u);
      ASSERT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text) << std::hex << int(high) << ' ' << int(low);
    }
  }
}

// Units that cannot come from any byte string: unpaired surrogates other than the
// escapes become U+FFFD.
TEST(Utf8Conversion, UnpairedSurrogates) {
  const Pair cases[] = {
      {"\xEF\xBF\xBD", u"\xD800"},
      {"\xEF\xBF\xBD" "A", u"\xD83D" u"A"},
      {"\xEF\xBF\xBD\xEF\xBF\xBD", u"\xD83D\xD83D"},
      {"\xEF\xBF\xBD\xF0\x9F\x98\x80", u"\xD83D\xD83D\xDE00"},
      {"\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDE00\xD83D"},
      {"\xEF\xBF\xBD", u"\xDC00"},
      {"\xEF\xBF\xBD", u"\xDC7F"},
      {"\x80", u"\xDC80"},
      {"\xFF", u"\xDCFF"},
      {"\xEF\xBF\xBD", u"\xDD00"},
      {"\xEF\xBF\xBD", u"\xDFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    EXPECT_EQ(Utf16ToUtf8(c.text), c.bytes);
  }
}

// The sequence at the start of some bytes, as a reader that has only those bytes sees it.
TEST(Utf8Conversion, SequenceAtTheStart) {
  const struct {
    std::string bytes;
    std::size_t length; // 0: only the first byte is to be escaped
    char32_t codePoint;
  } cases[] = {
      {"a\xFF", 1, U'a'},
      {"\xC3\xA9\xFF", 2, 0xE9},
      {"\xF0\x9F\x98\x80", 4, 0x1F600},
      {"\xF0\x9F\x98", 0, 0},   // cut off
      {"\xE2\x82(", 0, 0},        // broken
      {"\xED\xB3\xBF", 0, 0},    // encoded surrogate
      {"\xE0\x80\x80", 0, 0},    // overlong
      {"\xFF", 0, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    const Utf8Sequence sequence = DecodeUtf8Sequence(c.bytes);
    EXPECT_EQ(sequence.length, c.length);
    if (c.length != 0) {
      EXPECT_EQ(sequence.codePoint, c.codePoint);
      EXPECT_EQ(Utf8SequenceLength(static_cast<unsigned char>(c.bytes[0])), c.length);
    }
  }
}

} // namespace
} // namespace zop
