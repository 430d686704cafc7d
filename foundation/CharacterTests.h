// Tests of characters and identifiers shared by the scanners, the data parser and the
// string utilities. The classes come from fixed tables (platform/CharClass.h).
#pragma once

#include <string>

namespace zop {

bool IsSpaceOrControl(char16_t c);
bool IsBlank(const std::u16string& text);     // every character space or control; "" too
bool HasNoBlank(const std::u16string& text);  // no character space or control
bool IsIdentifierChar(char16_t c);           // '_', ASCII digits and letters only
bool IsIdentifier(const std::u16string& text);// letter or '_', then letters, digits, '_'; "" too
bool IsAllDigits(const std::u16string& text); // '0'-'9' only; "" too

} // namespace zop
