// Small helpers for UTF-16 text (std::u16string) where the standard library has no
// char16_t form. Character classes and number parsing follow the C locale that the
// programs run in: only ASCII white space, digits and control characters count, as the
// wide-character functions they replace did.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zop {

// Decimal text of a number.
std::u16string ToText(long long value);
std::u16string ToText(unsigned long long value);
inline std::u16string ToText(int value) { return ToText(static_cast<long long>(value)); }
inline std::u16string ToText(long value) { return ToText(static_cast<long long>(value)); }
inline std::u16string ToText(unsigned value) { return ToText(static_cast<unsigned long long>(value)); }
inline std::u16string ToText(unsigned long value) { return ToText(static_cast<unsigned long long>(value)); }

// An ASCII text as UTF-16 units, one per byte.
std::u16string AsciiToText(std::string_view text);

// printf into UTF-16: the format and every %s argument are narrow; the result is widened
// byte by byte, so keep it ASCII.
std::u16string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Units before the terminating 0.
std::size_t TextLength(const char16_t* text);

// Tab, line feed, vertical tab, form feed, carriage return and space.
constexpr bool IsCSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
constexpr bool IsCDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// U+0000-001F and U+007F.
constexpr bool IsCControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// The number at the start of text as strtol reads it in base 10: white space, sign,
// digits; none gives 0; out of range gives LONG_MIN or LONG_MAX.
long ParseCLong(std::u16string_view text);
// The number at the start of text as strtod reads it in the C locale; none gives 0.
double ParseCDouble(std::u16string_view text);

} // namespace zop
