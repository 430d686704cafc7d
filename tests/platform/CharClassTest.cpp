#include "platform/CharClass.h"
#include "tests/support/Text.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace zop {
namespace {

struct UnitCase {
  char16_t unit;
  bool control;
  bool space;
  bool digit;
  bool letter;
  char16_t lower;
};

TEST(CharClassUnits, ClassesAndLowerCase) {
  const UnitCase cases[] = {
      // unit   control space  digit  letter lower
      {0x0000, true, false, false, false, 0x0000},
      {0x0009, true, true, false, false, 0x0009},
      {0x000D, true, true, false, false, 0x000D},
      {0x001F, true, false, false, false, 0x001F},
      {0x0020, false, true, false, false, 0x0020},
      {u'/', false, false, false, false, u'/'},
      {u'0', false, false, true, false, u'0'},
      {u'9', false, false, true, false, u'9'},
      {u':', false, false, false, false, u':'},
      {u'@', false, false, false, false, u'@'},
      {u'A', false, false, false, true, u'a'},
      {u'Z', false, false, false, true, u'z'},
      {u'[', false, false, false, false, u'['},
      {u'_', false, false, false, false, u'_'},
      {u'`', false, false, false, false, u'`'},
      {u'a', false, false, false, true, u'a'},
      {u'z', false, false, false, true, u'z'},
      {u'{', false, false, false, false, u'{'},
      {0x007F, true, false, false, false, 0x007F},
      {0x0085, true, true, false, false, 0x0085},
      {0x009F, true, false, false, false, 0x009F},
      {0x00A0, false, true, false, false, 0x00A0},
      {0x00AA, false, false, false, false, 0x00AA},  // Lo
      {0x00B2, false, false, false, false, 0x00B2},  // superscript two is no digit
      {0x00B5, false, false, false, true, 0x00B5},
      {0x00C4, false, false, false, true, 0x00C4},   // Latin-1 keeps its case
      {0x00D7, false, false, false, false, 0x00D7},
      {0x00DF, false, false, false, true, 0x00DF},
      {0x00E4, false, false, false, true, 0x00E4},
      {0x00FF, false, false, false, true, 0x00FF},
      {0x0100, false, false, false, true, 0x0101},
      {0x0101, false, false, false, true, 0x0101},
      {0x0130, false, false, false, true, 0x0069},
      {0x0131, false, false, false, true, 0x0131},
      {0x0178, false, false, false, true, 0x00FF},
      {0x01C4, false, false, false, true, 0x01C6},
      {0x01C5, false, false, false, true, 0x01C6},   // Lt
      {0x02B0, false, false, false, false, 0x02B0},  // Lm
      {0x03A3, false, false, false, true, 0x03C3},
      {0x0401, false, false, false, true, 0x0451},
      {0x0410, false, false, false, true, 0x0430},
      {0x042F, false, false, false, true, 0x044F},
      {0x0430, false, false, false, true, 0x0430},
      {0x05D0, false, false, false, false, 0x05D0},  // Lo
      {0x0660, false, false, false, false, 0x0660},  // Arabic-Indic digit
      {0x10A0, false, false, false, true, 0x2D00},
      {0x13A0, false, false, false, true, 0xAB70},
      {0x1680, false, true, false, false, 0x1680},
      {0x1E9E, false, false, false, true, 0x00DF},
      {0x1F88, false, false, false, true, 0x1F80},
      {0x2000, false, true, false, false, 0x2000},
      {0x200A, false, true, false, false, 0x200A},
      {0x200B, false, false, false, false, 0x200B},
      {0x2028, false, true, false, false, 0x2028},
      {0x2029, false, true, false, false, 0x2029},
      {0x202F, false, true, false, false, 0x202F},
      {0x205F, false, true, false, false, 0x205F},
      {0x2126, false, false, false, true, 0x03C9},
      {0x212A, false, false, false, true, u'k'},
      {0x2160, false, false, false, false, 0x2170},  // Nl with a lower case
      {0x24B6, false, false, false, false, 0x24D0},  // So with a lower case
      {0x3000, false, true, false, false, 0x3000},
      {0x4E00, false, false, false, false, 0x4E00},
      {0xA7C0, false, false, false, true, 0xA7C1},
      {0xD800, false, false, false, false, 0xD800},
      {0xDC41, false, false, false, false, 0xDC41},
      {0xE000, false, false, false, false, 0xE000},
      {0xFEFF, false, false, false, false, 0xFEFF},
      {0xFF10, false, false, false, false, 0xFF10},
      {0xFF21, false, false, false, true, 0xFF41},
      {0xFFFF, false, false, false, false, 0xFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(c.unit));
    EXPECT_EQ(IsControlUnit(c.unit), c.control);
    EXPECT_EQ(IsWhiteSpaceUnit(c.unit), c.space);
    EXPECT_EQ(IsDecimalDigitUnit(c.unit), c.digit);
    EXPECT_EQ(IsLetterUnit(c.unit), c.letter);
    EXPECT_EQ(ToLowerUnit(c.unit), c.lower);
  }
}

// The simple mapping, also where the full one gives several characters (U+1F80, U+FB00)
// or the unit is title case (U+01C5).
TEST(CharClassUnits, UpperCase) {
  const struct {
    char16_t unit, upper;
  } cases[] = {
      {u'a', u'A'},     {u'z', u'Z'},     {u'A', u'A'},     {u'{', u'{'},     {0x00DF, 0x00DF},
      {0x00E4, 0x00E4}, {0x00FF, 0x00FF}, {0x00B5, 0x00B5}, {0x0101, 0x0100}, {0x0131, u'I'},
      {0x017F, u'S'},   {0x01C5, 0x01C4}, {0x01C6, 0x01C4}, {0x0149, 0x0149}, {0x03C3, 0x03A3},
      {0x03C2, 0x03A3}, {0x0451, 0x0401}, {0x1F80, 0x1F88}, {0x1F88, 0x1F88}, {0x1FB3, 0x1FBC},
      {0xFB00, 0xFB00}, {0x2D00, 0x10A0}, {0xFF41, 0xFF21}, {0xD83D, 0xD83D},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToUpperUnit(c.unit), c.upper) << std::hex << int(c.unit);
}

// Properties over the whole BMP that pin the fixed lists and the case tables.
TEST(CharClassUnits, WholeRangeProperties) {
  int controls = 0;
  int spaces = 0;
  int digits = 0;
  for (char32_t code = 0; code <= 0xFFFF; ++code) {
    const auto unit = static_cast<char16_t>(code);
    controls += IsControlUnit(unit);
    spaces += IsWhiteSpaceUnit(unit);
    digits += IsDecimalDigitUnit(unit);
    const char16_t lower = ToLowerUnit(unit);
    ASSERT_EQ(ToLowerUnit(lower), lower) << std::hex << int(unit);
    ASSERT_LE(lower, 0xFFFF) << std::hex << int(unit);
    if (unit < 0x100 && lower != unit) {
      ASSERT_TRUE(unit >= u'A' && unit <= u'Z') << std::hex << int(unit);
    }
    const char16_t upper = ToUpperUnit(unit);
    ASSERT_EQ(ToUpperUnit(upper), upper) << std::hex << int(unit);
    if (unit < 0x100 && upper != unit) {
      ASSERT_TRUE(unit >= u'a' && unit <= u'z') << std::hex << int(unit);
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      ASSERT_FALSE(IsLetterUnit(unit) || lower != unit || upper != unit) << std::hex << int(unit);
    }
  }
  EXPECT_EQ(controls, 32 + 33);
  EXPECT_EQ(spaces, 5 + 4 + 11 + 5);
  EXPECT_EQ(digits, 10);
}

std::u32string Fingerprint() {
  std::u32string result;
  for (char32_t code = 0; code <= 0xFFFF; ++code) {
    const auto unit = static_cast<char16_t>(code);
    const char32_t flags = (IsControlUnit(unit) ? 1 : 0) | (IsWhiteSpaceUnit(unit) ? 2 : 0) |
                           (IsDecimalDigitUnit(unit) ? 4 : 0) | (IsLetterUnit(unit) ? 8 : 0);
    result += flags;
    result += static_cast<char32_t>(ToLowerUnit(unit));
    result += static_cast<char32_t>(ToUpperUnit(unit));
  }
  return result;
}

TEST(CharClassUnits, SameResultsInEveryLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  const std::u32string inC = Fingerprint();
  const bool haveUtf8 = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
  const std::u32string inUtf8 = haveUtf8 ? Fingerprint() : inC;
  std::setlocale(LC_ALL, previous.c_str());
  if (!haveUtf8)
    GTEST_SKIP() << "locale C.UTF-8 is not installed";
  EXPECT_TRUE(inC == inUtf8);
}

} // namespace
} // namespace zop
