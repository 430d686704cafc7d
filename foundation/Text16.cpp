#include "foundation/Text16.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace zop {

namespace {

template <typename Number> std::u16string DecimalText(Number value) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error; // 24 characters hold every 64-bit value
  return std::u16string(digits, end);
}

} // namespace

std::u16string ToText(long long value) { return DecimalText(value); }

std::u16string ToText(unsigned long long value) { return DecimalText(value); }

std::u16string AsciiToText(std::string_view text) {
  std::u16string units(text.size(), u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    units[i] = static_cast<unsigned char>(text[i]);
  return units;
}

std::u16string FormatText(const char* format, ...) {
  char buffer[256];
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  if (length < 0) {
    va_end(again);
    return {};
  }
  if (static_cast<std::size_t>(length) < sizeof buffer) {
    va_end(again);
    return AsciiToText(std::string_view(buffer, static_cast<std::size_t>(length)));
  }
  std::string large(static_cast<std::size_t>(length) + 1, '\0');
  std::vsnprintf(large.data(), large.size(), format, again);
  va_end(again);
  large.pop_back();
  return AsciiToText(large);
}

std::size_t TextLength(const char16_t* text) {
  std::size_t length = 0;
  while (text[length] != 0)
    ++length;
  return length;
}

namespace {

// The start of text that strtol or strtod can read: leading white space, then the units
// a number may hold. Whatever follows cannot change the result, so a long text is not
// copied whole.
std::string NumberPrefix(std::u16string_view text) {
  std::string narrow;
  std::size_t i = 0;
  for (; i < text.size() && IsCSpace(text[i]); ++i)
    narrow.push_back(static_cast<char>(text[i]));
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool part = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                      c == u'+' || c == u'-' || c == u'.' || c == u'_' || c == u'(' || c == u')';
    if (!part)
      break;
    narrow.push_back(static_cast<char>(c));
  }
  return narrow;
}

} // namespace

long ParseCLong(std::u16string_view text) {
  const std::string narrow = NumberPrefix(text);
  return std::strtol(narrow.c_str(), nullptr, 10);
}

double ParseCDouble(std::u16string_view text) {
  const std::string narrow = NumberPrefix(text);
  return std::strtod(narrow.c_str(), nullptr);
}

} // namespace zop
