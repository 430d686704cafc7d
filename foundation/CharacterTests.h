// Tests of characters and identifiers shared by the scanners, the data parser and the
// string utilities. The classes come from fixed tables (platform/CharClass.h).
#pragma once

#include <string>

namespace zop {

bool IsSpaceOrControl(wchar_t c);
bool IsBlank(const std::wstring& text);     // every character space or control; "" too
bool HasNoBlank(const std::wstring& text);  // no character space or control
bool IsIdentifierChar(wchar_t c);           // '_', ASCII digits and letters only
bool IsIdentifier(const std::wstring& text);// letter or '_', then letters, digits, '_'; "" too
bool IsAllDigits(const std::wstring& text); // '0'-'9' only; "" too

} // namespace zop
