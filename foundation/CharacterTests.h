// Tests of characters and identifiers shared by the scanners, the data parser and the
// string utilities. The classes come from fixed tables (platform/CharClass.h).
#pragma once

#include <string>

namespace zop {

// The tables' white space and controls; below U+0080 that is U+0000-0020 and U+007F.
bool IsSpaceOrControlByTable(char16_t c);
inline bool IsSpaceOrControl(char16_t c) { return c < 0x80 ? c <= 0x20 || c == 0x7F : IsSpaceOrControlByTable(c); }
bool IsBlank(const std::u16string& text);     // every character space or control; "" too
bool HasNoBlank(const std::u16string& text);  // no character space or control
inline bool IsIdentifierChar(char16_t c) {  // '_', ASCII digits and letters only
  return c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsIdentifier(const std::u16string& text);// letter or '_', then letters, digits, '_'; "" too
bool IsAllDigits(const std::u16string& text); // '0'-'9' only; "" too

} // namespace zop
