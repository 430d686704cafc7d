// Texts in test messages: UTF-16 text as UTF-8, for gtest's messages and std::regex.
//
// Include it before <gtest/gtest.h> (project headers come first): gtest's messages take
// the global operators below only when they are declared before gtest's templates.
#pragma once

#include "platform/Utf8.h"

#include <ostream>
#include <string>
#include <string_view>

namespace zop::test {

inline std::string Utf8(std::u16string_view text) { return Utf16ToUtf8(text); }

} // namespace zop::test

inline std::ostream& operator<<(std::ostream& out, std::u16string_view text) {
  return out << zop::Utf16ToUtf8(text);
}
inline std::ostream& operator<<(std::ostream& out, const std::u16string& text) {
  return out << zop::Utf16ToUtf8(text);
}
inline std::ostream& operator<<(std::ostream& out, const char16_t* text) {
  return out << zop::Utf16ToUtf8(text);
}
inline std::ostream& operator<<(std::ostream& out, char16_t unit) {
  return out << zop::Utf16ToUtf8(std::u16string_view(&unit, 1));
}

