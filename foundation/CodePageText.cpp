#include "foundation/CodePageText.h"

#include "platform/CodePage.h"

namespace zop {

std::u16string MultiByteToWide(const std::string& text, unsigned codePage) {
  return DecodeCodePage(text, codePage);
}

std::string WideToMultiByte(const std::u16string& text, unsigned codePage, bool& usedDefaultChar) {
  usedDefaultChar = false;
  return EncodeCodePage(text, codePage, usedDefaultChar);
}

} // namespace zop
