// UTF-8 <-> UTF-16 conversion at the boundaries of the process (argv, environment,
// file names, terminal, child programs, files). Text holds UTF-16 code units (std::u16string).
//
// The conversion is lossless both ways for every byte string: a byte that is not part
// of valid UTF-8 becomes the escape unit U+DC80 + (byte - 0x80) and turns back into that
// byte, so any file name, argument or answer survives the round trip. Overlong forms,
// encoded surrogates (ED A0..BF xx) and values above U+10FFFF are not valid UTF-8: their
// bytes are escaped one by one and come back as they were.
//
// Encoding never writes a surrogate as UTF-8 of its own: a pair becomes its four-byte
// character, an escape unit its byte, and every other unpaired surrogate (one made from a
// number, half of a split pair, U+DC00..U+DC7F) the bytes of U+FFFD, EF BF BD. UTF-16 output
// (message records, UTF-16 files) keeps every unit as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zop {

constexpr char16_t kFirstByteEscape = 0xDC80;
constexpr char16_t kLastByteEscape = 0xDCFF;

constexpr bool IsByteEscape(char16_t unit) { return unit >= kFirstByteEscape && unit <= kLastByteEscape; }

// The escape unit of a byte of 0x80 or above.
constexpr char16_t ByteEscape(unsigned char byte) {
  return static_cast<char16_t>(kFirstByteEscape + (byte - 0x80));
}

std::u16string Utf8ToUtf16(std::string_view bytes);
std::string Utf16ToUtf8(std::u16string_view text);

// How many bytes a sequence with this lead byte has (1 to 4); 0 for a byte that leads none.
std::size_t Utf8SequenceLength(unsigned char lead);

// The valid sequence at the start of bytes: its length and code point; length 0 when the
// bytes start with none (then only the first byte is to be escaped).
struct Utf8Sequence {
  std::size_t length = 0;
  char32_t codePoint = 0;
};
Utf8Sequence DecodeUtf8Sequence(std::string_view bytes);

// The UTF-8 of the character at text[at] (by the rules above) and how many units it took:
// 2 for a surrogate pair, else 1.
struct Utf8Bytes {
  char bytes[4];
  std::uint8_t size = 0;
  std::uint8_t units = 1;
};
Utf8Bytes EncodeUtf8At(std::u16string_view text, std::size_t at);

} // namespace zop
