#include "editor/shell/TextUtilities.h"

#include "foundation/CharacterTests.h"
#include "foundation/StringUtils.h"

namespace zop {

std::u16string ReplaceAllText(const std::u16string& text, const std::u16string& search,
                              const std::u16string& replacement) {
  return ReplaceAll(text, search, replacement);
}

std::u16string MakeIdentifier(const std::u16string& name) {
  std::u16string result = name;
  for (std::size_t i = 0; i < result.size(); ++i) {
    const char16_t c = result[i];
    const bool leadingDigit = i == 0 && c >= u'0' && c <= u'9';
    if (!IsIdentifierChar(c) || leadingDigit)
      result[i] = u'_';
  }
  return result;
}

} // namespace zop
