#include "platform/Utf8.h"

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
  std::wstring text;
};

// Valid UTF-8 and its UTF-16 form, converted exactly in both directions.
TEST(Utf8Conversion, ValidTextConvertsBothWays) {
  const Pair cases[] = {
      {"", L""},
      {"abc\n", L"abc\n"},
      {std::string("\0x", 2), std::wstring(L"\0x", 2)},
      {"\x7F", L"\x7F"},
      {"\xC2\x80", L"\x0080"},
      {"\xC3\xA9", L"\x00E9"},
      {"\xDF\xBF", L"\x07FF"},
      {"\xE0\xA0\x80", L"\x0800"},
      {"\xE2\x82\xAC", L"\x20AC"},
      {"\xED\x9F\xBF", L"\xD7FF"},
      {"\xEE\x80\x80", L"\xE000"},
      {"\xEF\xBF\xBD", L"\xFFFD"},
      {"\xEF\xBF\xBF", L"\xFFFF"},
      {"\xF0\x90\x80\x80", L"\xD800\xDC00"},
      {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
      {"\xF4\x8F\xBF\xBF", L"\xDBFF\xDFFF"},
      {"a\xC3\xA4\xF0\x9F\x98\x80z", L"a\x00E4\xD83D\xDE00z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    EXPECT_EQ(Utf8ToWide(c.bytes), c.text);
    EXPECT_EQ(WideToUtf8(c.text), c.bytes);
  }
}

// Every byte that is not part of valid UTF-8 becomes U+DC80 + (byte - 0x80) on its own,
// and the bytes come back unchanged.
TEST(Utf8Conversion, InvalidBytesAreEscapedAndComeBack) {
  const Pair cases[] = {
      {"a\xFF" "b", L"a\xDCFF" L"b"},
      {"\x80", L"\xDC80"},                                     // lone continuation
      {"\xBF\x80", L"\xDCBF\xDC80"},
      {"\xC3", L"\xDCC3"},                                     // truncated at the end
      {"\xE2\x82", L"\xDCE2\xDC82"},
      {"\xF0\x9F\x98", L"\xDCF0\xDC9F\xDC98"},
      {"\xC3" "a", L"\xDCC3" L"a"},                            // continuation missing
      {"\xE2\x82\xC3\xA9", L"\xDCE2\xDC82\x00E9"},             // valid text after a break
      {"\xC0\xAF", L"\xDCC0\xDCAF"},                           // overlong
      {"\xC1\xBF", L"\xDCC1\xDCBF"},
      {"\xE0\x9F\xBF", L"\xDCE0\xDC9F\xDCBF"},
      {"\xF0\x8F\xBF\xBF", L"\xDCF0\xDC8F\xDCBF\xDCBF"},
      {"\xED\xA0\x80", L"\xDCED\xDCA0\xDC80"},                 // encoded surrogates
      {"\xED\xBF\xBF", L"\xDCED\xDCBF\xDCBF"},
      {"\xF4\x90\x80\x80", L"\xDCF4\xDC90\xDC80\xDC80"},       // above U+10FFFF
      {"\xF5\x80\x80\x80", L"\xDCF5\xDC80\xDC80\xDC80"},
      {"\xF8\x88\x80\x80\x80", L"\xDCF8\xDC88\xDC80\xDC80\xDC80"},
      {"\xFE\xFF", L"\xDCFE\xDCFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    EXPECT_EQ(Utf8ToWide(c.bytes), c.text);
    EXPECT_EQ(WideToUtf8(c.text), c.bytes);
  }
}

TEST(Utf8Conversion, EveryByteStringRoundTrips) {
  // All strings of one and two bytes, exhaustively.
  for (int a = 0; a < 256; ++a) {
    const std::string one(1, static_cast<char>(a));
    ASSERT_EQ(WideToUtf8(Utf8ToWide(one)), one) << Hex(one);
    for (int b = 0; b < 256; ++b) {
      const std::string two{static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(WideToUtf8(Utf8ToWide(two)), two) << Hex(two);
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
    ASSERT_EQ(WideToUtf8(Utf8ToWide(bytes)), bytes) << Hex(bytes);
  }
}

TEST(Utf8Conversion, EveryUtf16TextRoundTrips) {
  for (wchar_t unit = 0; unit <= 0xFFFF; ++unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF)
      continue;
    const std::wstring text(1, unit);
    ASSERT_EQ(Utf8ToWide(WideToUtf8(text)), text) << std::hex << int(unit);
  }
  for (wchar_t high = 0xD800; high <= 0xDBFF; high += 0x3F) {
    for (wchar_t low = 0xDC00; low <= 0xDFFF; low += 0x3F) {
      const std::wstring text{high, low};
      ASSERT_EQ(WideToUtf8(text).size(), 4u);
      ASSERT_EQ(Utf8ToWide(WideToUtf8(text)), text) << std::hex << int(high) << ' ' << int(low);
    }
  }
}

// Units that cannot come from any byte string: unpaired surrogates other than the
// escapes become U+FFFD; elements above 0xFFFF are taken as code points up to U+10FFFF.
TEST(Utf8Conversion, UnpairedSurrogatesAndWideElements) {
  const Pair cases[] = {
      {"\xEF\xBF\xBD", L"\xD800"},
      {"\xEF\xBF\xBD" "A", L"\xD83D" L"A"},
      {"\xEF\xBF\xBD\xEF\xBF\xBD", L"\xD83D\xD83D"},
      {"\xEF\xBF\xBD\xF0\x9F\x98\x80", L"\xD83D\xD83D\xDE00"},
      {"\xEF\xBF\xBD\xEF\xBF\xBD", L"\xDE00\xD83D"},
      {"\xEF\xBF\xBD", L"\xDC00"},
      {"\xEF\xBF\xBD", L"\xDC7F"},
      {"\x80", L"\xDC80"},
      {"\xFF", L"\xDCFF"},
      {"\xEF\xBF\xBD", L"\xDD00"},
      {"\xEF\xBF\xBD", L"\xDFFF"},
      {"\xF0\x9F\x98\x80", std::wstring(1, static_cast<wchar_t>(0x1F600))},
      {"\xF4\x8F\xBF\xBF", std::wstring(1, static_cast<wchar_t>(0x10FFFF))},
      {"\xEF\xBF\xBD", std::wstring(1, static_cast<wchar_t>(0x110000))},
      {"\xEF\xBF\xBD", std::wstring(1, static_cast<wchar_t>(-1))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    EXPECT_EQ(WideToUtf8(c.text), c.bytes);
  }
}

} // namespace
} // namespace zop
