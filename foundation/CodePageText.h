// Conversion between wide text and the ANSI code page (Windows-1252) or UTF-8.
#pragma once

#include <string>

namespace zop {

// Bytes of the ANSI code page (or of codePage: 0/1252 ANSI, 65001 UTF-8) -> wide text.
std::u16string MultiByteToWide(const std::string& text, unsigned codePage = 0);

// Wide text -> bytes of codePage; usedDefaultChar tells that '?' stood in for a
// character the code page lacks.
std::string WideToMultiByte(const std::u16string& text, unsigned codePage, bool& usedDefaultChar);

} // namespace zop
