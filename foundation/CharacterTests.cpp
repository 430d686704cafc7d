#include "foundation/CharacterTests.h"

#include "platform/CharClass.h"

namespace zop {

bool IsSpaceOrControl(wchar_t c) { return IsWhiteSpaceUnit(c) || IsControlUnit(c); }

bool IsBlank(const std::wstring& text) {
  for (wchar_t c : text)
    if (!IsSpaceOrControl(c))
      return false;
  return true;
}

bool HasNoBlank(const std::wstring& text) {
  for (wchar_t c : text)
    if (IsSpaceOrControl(c))
      return false;
  return true;
}

bool IsIdentifierChar(wchar_t c) {
  return c == L'_' || (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') ||
         (c >= L'A' && c <= L'Z');
}

bool IsIdentifier(const std::wstring& text) {
  if (text.empty())
    return true;
  if (text[0] != L'_' && !IsLetterUnit(text[0]))
    return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c != L'_' && !IsLetterUnit(c) && !IsDecimalDigitUnit(c))
      return false;
  }
  return true;
}

bool IsAllDigits(const std::wstring& text) {
  for (wchar_t c : text)
    if (!IsDecimalDigitUnit(c))
      return false;
  return true;
}

} // namespace zop
