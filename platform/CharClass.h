// Character classes of UTF-16 units from fixed tables, independent of the C locale.
#pragma once

namespace zop {

// U+0000-001F and U+007F-009F.
bool IsControlUnit(char16_t unit);

// U+0009-000D, U+0020, U+0085, U+00A0, U+1680, U+2000-200A, U+2028, U+2029, U+202F,
// U+205F and U+3000.
bool IsWhiteSpaceUnit(char16_t unit);

// '0'-'9' only.
bool IsDecimalDigitUnit(char16_t unit);

// Unicode general category Lu, Ll or Lt (BMP; surrogate units are no letters).
bool IsLetterUnit(char16_t unit);

// Below U+0100 only 'A'-'Z' change; from U+0100 on the Unicode simple lower-case mapping.
char16_t ToLowerUnit(char16_t unit);
// Below U+0100 only 'a'-'z' change; from U+0100 on the Unicode simple upper-case mapping.
char16_t ToUpperUnit(char16_t unit);

} // namespace zop
