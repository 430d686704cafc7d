// UTF-8 <-> UTF-16 conversion at the boundaries of the process (argv, environment,
// file names, terminal). Text holds UTF-16 code units (std::u16string).
//
// The conversion is lossless both ways for every byte string: a byte that is not part
// of valid UTF-8 becomes the unit U+DC80 + (byte - 0x80) and turns back into that byte,
// so any file name survives the round trip.
#pragma once

#include <string>
#include <string_view>

namespace zop {

std::u16string Utf8ToUtf16(std::string_view bytes);
std::string Utf16ToUtf8(std::u16string_view text);

} // namespace zop
