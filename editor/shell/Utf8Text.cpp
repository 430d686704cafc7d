#include "editor/shell/Utf8Text.h"

#include "platform/Utf8.h"

#include <string_view>

namespace zop {

std::string WideToUtf8Chars(const char16_t* text, std::size_t count) {
  if (text == nullptr || count == 0)
    return {};
  return Utf16ToUtf8(std::u16string_view(text, count));
}

std::string WideToUtf8(const std::u16string& text) { return WideToUtf8Chars(text.data(), text.size()); }

} // namespace zop
