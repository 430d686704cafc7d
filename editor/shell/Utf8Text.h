// Wide text as UTF-8 bytes, for the files zopEdit writes in UTF-8.
#pragma once

#include <cstddef>
#include <string>

namespace zop {

// A surrogate pair becomes its four-byte character, any other lone surrogate EF BF BD.
std::string WideToUtf8Chars(const char16_t* text, std::size_t count);
std::string WideToUtf8(const std::u16string& text);

} // namespace zop
