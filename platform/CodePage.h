// The "ANSI code page" of the programs: Windows-1252 through our own table.
#pragma once

#include <string>
#include <string_view>

namespace zop {

// Code-page arguments accepted by the conversions: 0 and 1252 mean Windows-1252.
constexpr unsigned kCodePageAnsi = 0;
constexpr unsigned kCodePageWindows1252 = 1252;
constexpr unsigned kCodePageUtf8 = 65001;

// Windows-1252 byte -> UTF-16 unit. Every byte has a unit; 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D map to the C1 controls of the same value.
char16_t Windows1252ToUnit(unsigned char byte);

// UTF-16 unit -> Windows-1252 byte; false when the table has no byte for it.
bool UnitToWindows1252(char16_t unit, unsigned char& byte);

// Converts bytes of the given code page to UTF-16.
std::u16string DecodeCodePage(std::string_view bytes, unsigned codePage);

// Converts UTF-16 to the given code page. For Windows-1252 a unit outside the table
// is written as '?' and usedDefaultChar is set; for UTF-8 it is never set.
std::string EncodeCodePage(std::u16string_view text, unsigned codePage, bool& usedDefaultChar);

} // namespace zop
