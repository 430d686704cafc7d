#include "platform/Utf8.h"

#include <cstdint>

namespace zop {

namespace {

constexpr char32_t kEscapeBase = 0xDC80;  // U+DC80 + (byte - 0x80) stands for a stray byte
constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the multi-byte sequence starting at bytes[pos] (lead byte >= 0x80). Returns its
// length, or 0 when it is not valid UTF-8; overlong forms, encoded surrogates and values
// above U+10FFFF are invalid. The bounds of the second byte follow RFC 3629.
std::size_t DecodeSequence(std::string_view bytes, std::size_t pos, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(bytes[pos]);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    if (lead == 0xE0)
      low = 0xA0;  // below is overlong
    else if (lead == 0xED)
      high = 0x9F;  // above are the surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    if (lead == 0xF0)
      low = 0x90;  // below is overlong
    else if (lead == 0xF4)
      high = 0x8F;  // above is beyond U+10FFFF
  } else {
    return 0;
  }

  if (bytes.size() - pos < length)
    return 0;
  const auto second = static_cast<unsigned char>(bytes[pos + 1]);
  if (second < low || second > high)
    return 0;
  codePoint = (codePoint << 6) | (second & 0x3F);
  for (std::size_t i = 2; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[pos + i]);
    if (!IsContinuation(next))
      return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return length;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[pos]);
    if (byte < 0x80) {
      text += static_cast<char16_t>(byte);
      ++pos;
      continue;
    }
    char32_t codePoint = 0;
    const std::size_t length = DecodeSequence(bytes, pos, codePoint);
    if (length == 0) {
      // Only the lead byte is escaped; what follows is decoded afresh, so a valid
      // sequence right after a broken one is kept.
      text += static_cast<char16_t>(kEscapeBase + (byte - 0x80));
      ++pos;
      continue;
    }
    pos += length;
    if (codePoint < 0x10000) {
      text += static_cast<char16_t>(codePoint);
      continue;
    }
    codePoint -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
  }
  return text;
}

// A surrogate pair becomes its code point; an unpaired surrogate other than the byte
// escapes becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (IsHighSurrogate(unit)) {
      const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
      if (IsLowSurrogate(next)) {
        AppendUtf8(bytes, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
      } else {
        AppendUtf8(bytes, kReplacement);
      }
      continue;
    }
    if (IsLowSurrogate(unit)) {
      if (unit >= kEscapeBase && unit <= kEscapeBase + 0x7F)
        bytes += static_cast<char>(0x80 + (unit - kEscapeBase));
      else
        AppendUtf8(bytes, kReplacement);
      continue;
    }
    AppendUtf8(bytes, unit);
  }
  return bytes;
}

} // namespace zop
