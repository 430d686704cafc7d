#include "platform/Utf8.h"

namespace zop {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void Put(Utf8Bytes& out, char32_t codePoint) {
  auto at = [&out](unsigned value) { out.bytes[out.size++] = static_cast<char>(value); };
  if (codePoint < 0x80) {
    at(codePoint);
  } else if (codePoint < 0x800) {
    at(0xC0 | (codePoint >> 6));
    at(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    at(0xE0 | (codePoint >> 12));
    at(0x80 | ((codePoint >> 6) & 0x3F));
    at(0x80 | (codePoint & 0x3F));
  } else {
    at(0xF0 | (codePoint >> 18));
    at(0x80 | ((codePoint >> 12) & 0x3F));
    at(0x80 | ((codePoint >> 6) & 0x3F));
    at(0x80 | (codePoint & 0x3F));
  }
}

} // namespace

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 3;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  return 0;
}

// Overlong forms, encoded surrogates and values above U+10FFFF are invalid; the bounds of
// the second byte follow RFC 3629.
Utf8Sequence DecodeUtf8Sequence(std::string_view bytes) {
  if (bytes.empty())
    return {};
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = Utf8SequenceLength(lead);
  if (length == 1)
    return {1, lead};
  if (length == 0 || bytes.size() < length)
    return {};
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead == 0xE0)
    low = 0xA0; // below is overlong
  else if (lead == 0xED)
    high = 0x9F; // above are the surrogates
  else if (lead == 0xF0)
    low = 0x90; // below is overlong
  else if (lead == 0xF4)
    high = 0x8F; // above is beyond U+10FFFF
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (second < low || second > high)
    return {};
  char32_t codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(bytes[i]);
    if (!IsContinuation(next))
      return {};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {length, codePoint};
}

Utf8Bytes EncodeUtf8At(std::u16string_view text, std::size_t at) {
  Utf8Bytes out;
  const char32_t unit = text[at];
  if (IsHighSurrogate(unit)) {
    const char32_t next = at + 1 < text.size() ? text[at + 1] : 0;
    if (IsLowSurrogate(next)) {
      Put(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
      out.units = 2;
    } else {
      Put(out, kReplacement);
    }
  } else if (IsByteEscape(static_cast<char16_t>(unit))) {
    out.bytes[out.size++] = static_cast<char>(0x80 + (unit - kFirstByteEscape));
  } else if (IsLowSurrogate(unit)) {
    Put(out, kReplacement);
  } else {
    Put(out, unit);
  }
  return out;
}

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
    const Utf8Sequence sequence = DecodeUtf8Sequence(bytes.substr(pos));
    if (sequence.length == 0) {
      // Only the lead byte is escaped; what follows is decoded afresh, so a valid
      // sequence right after a broken one is kept.
      text += ByteEscape(byte);
      ++pos;
      continue;
    }
    pos += sequence.length;
    char32_t codePoint = sequence.codePoint;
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

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < 0x80) {
      bytes += static_cast<char>(text[i++]);
      continue;
    }
    const Utf8Bytes encoded = EncodeUtf8At(text, i);
    bytes.append(encoded.bytes, encoded.size);
    i += encoded.units;
  }
  return bytes;
}

} // namespace zop
