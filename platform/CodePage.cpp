#include "platform/CodePage.h"

#include "platform/Utf8.h"

#include <cstdint>

namespace zop {

namespace {

// Units of the bytes 0x80-0x9F. The five bytes Windows-1252 leaves undefined keep
// the C1 control of the same value, so every byte has a unit and back.
constexpr char16_t kHighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

} // namespace

char16_t Windows1252ToUnit(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F)
    return static_cast<char16_t>(kHighHalf[byte - 0x80]);
  return static_cast<char16_t>(byte);
}

bool UnitToWindows1252(char16_t unit, unsigned char& byte) {
  const auto value = static_cast<std::uint32_t>(unit);
  if (value < 0x80 || (value >= 0xA0 && value <= 0xFF)) {
    byte = static_cast<unsigned char>(value);
    return true;
  }
  // The rest of the table is the 32 entries of 0x80-0x9F; scanning them is constant work.
  for (unsigned i = 0; i < 32; ++i) {
    if (kHighHalf[i] == value) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

// Any code page other than UTF-8 is taken as Windows-1252, the only ANSI code page the
// programs have on this platform.
std::u16string DecodeCodePage(std::string_view bytes, unsigned codePage) {
  if (codePage == kCodePageUtf8)
    return Utf8ToUtf16(bytes);
  std::u16string text;
  text.reserve(bytes.size());
  for (const char c : bytes)
    text += Windows1252ToUnit(static_cast<unsigned char>(c));
  return text;
}

std::string EncodeCodePage(std::u16string_view text, unsigned codePage, bool& usedDefaultChar) {
  usedDefaultChar = false;
  if (codePage == kCodePageUtf8)
    return Utf16ToUtf8(text);
  std::string bytes;
  bytes.reserve(text.size());
  for (const char16_t unit : text) {
    unsigned char byte = 0;
    if (!UnitToWindows1252(unit, byte)) {
      byte = '?';
      usedDefaultChar = true;
    }
    bytes += static_cast<char>(byte);
  }
  return bytes;
}

} // namespace zop
