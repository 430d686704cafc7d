#include "foundation/CharacterTests.h"

#include "platform/CharClass.h"

namespace zop {

bool IsSpaceOrControlByTable(char16_t c) { return IsWhiteSpaceUnit(c) || IsControlUnit(c); }

bool IsBlank(const std::u16string& text) {
  for (char16_t c : text)
    if (!IsSpaceOrControl(c))
      return false;
  return true;
}

bool HasNoBlank(const std::u16string& text) {
  for (char16_t c : text)
    if (IsSpaceOrControl(c))
      return false;
  return true;
}

bool IsIdentifier(const std::u16string& text) {
  if (text.empty())
    return true;
  if (text[0] != u'_' && !IsLetterUnit(text[0]))
    return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c != u'_' && !IsLetterUnit(c) && !IsDecimalDigitUnit(c))
      return false;
  }
  return true;
}

bool IsAllDigits(const std::u16string& text) {
  for (char16_t c : text)
    if (!IsDecimalDigitUnit(c))
      return false;
  return true;
}

} // namespace zop
