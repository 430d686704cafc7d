#include "foundation/StringUtils.h"

#include "foundation/CharacterTests.h"
#include "foundation/Text16.h"
#include "platform/CharClass.h"
#include "platform/LargeBlocks.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace zop {

std::u16string ReplaceAll(std::u16string text, const std::u16string& search,
                        const std::u16string& replacement) {
  if (text.empty() || search.empty() || search == replacement)
    return text;
  std::size_t found = text.find(search);
  if (found == std::u16string::npos)
    return text;

  std::u16string result;
  result.reserve(text.size());
  std::size_t from = 0;
  while (found != std::u16string::npos) {
    result.append(text, from, found - from);
    result += replacement;
    from = found + search.size();
    found = text.find(search, from);
  }
  result.append(text, from, std::u16string::npos);
  return result;
}

std::u16string GetLineOfText(const std::u16string& text, int lineNumber) {
  if (lineNumber < 1)
    return {};
  int count = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\n')
      continue;
    if (++count == lineNumber) {
      std::size_t end = i;
      if (end > start && text[end - 1] == u'\r')
        --end;
      return text.substr(start, end - start);
    }
    start = i + 1;
  }
  // The unterminated rest is taken as it stands.
  if (count + 1 == lineNumber)
    return text.substr(start);
  return {};
}

std::u16string StripEnclosingCharacters(const std::u16string& text) {
  if (text.size() < 2)
    return {};
  return text.substr(1, text.size() - 2);
}

void TrimLeft(std::u16string& text) {
  std::size_t count = 0;
  while (count < text.size() && IsSpaceOrControl(text[count]))
    ++count;
  text.erase(0, count);
}

void TrimRight(std::u16string& text) {
  std::size_t keep = text.size();
  while (keep > 0 && IsSpaceOrControl(text[keep - 1]))
    --keep;
  text.resize(keep);
}

bool IsBlankOrControl(char16_t c) { return IsCSpace(c) || IsCControl(c); }

void Trim(std::u16string& text) {
  TrimLeft(text);
  TrimRight(text);
}

void AppendWithCrLf(std::u16string& destination, const std::u16string& text) {
  destination.reserve(destination.size() + text.size());
  for (char16_t c : text) {
    if (c == u'\n')
      destination += u'\r';
    destination += c;
  }
}

QualifiedName SplitQualifier(std::u16string_view name) {
  const std::size_t colon = name.rfind(u':');
  if (colon == std::u16string_view::npos)
    return {{}, name, false};
  return {name.substr(0, colon), name.substr(colon + 1), true};
}

std::u16string StripQualifier(const std::u16string& name) { return std::u16string(SplitQualifier(name).name); }

void SplitBySemicolon(std::vector<std::u16string>& list, const std::u16string& text) {
  list.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(u';', start);
    if (end == std::u16string::npos)
      end = text.size();
    if (end > start)
      list.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

namespace {

// The character an escape stands for, or 0 when the escape is unknown and vanishes.
char16_t EscapedCharacter(char16_t c) {
  switch (c) {
  case u'"':
  case u'\'':
  case u'\\':
  case u'$':
    return c;
  case u'a':
    return 0x07;
  case u'b':
    return 0x08;
  case u'f':
    return 0x0C;
  case u'n':
    return 0x0A;
  case u'r':
    return 0x0D;
  case u't':
    return 0x09;
  case u'v':
    return 0x0B;
  default:
    return 0;
  }
}

} // namespace

void UnescapeString(std::u16string& text) {
  std::u16string result;
  result.reserve(text.size());
  AppendUnescaped(result, text);
  text = std::move(result);
}

void FreeText(std::u16string& text) { std::u16string().swap(text); }

void AppendGrowing(std::u16string& out, std::u16string_view text, std::size_t expectedLength) {
  const std::size_t length = out.size() + text.size();
  if (length <= out.capacity()) {
    out.append(text);
    return;
  }
  std::size_t room = length + length / 2;
  if (room * sizeof(char16_t) >= kLargeBlockBytes)
    room = std::max(room, std::min(expectedLength, 16 * length));
  // The old room may lie in the middle of the heap, which shrinks only from its top.
  const bool largeLeftBehind = out.capacity() * sizeof(char16_t) >= kLargeBlockBytes / 4;
  // reserve on the full text would round up to twice its room; a fresh text takes the
  // room asked for.
  std::u16string grown;
  grown.reserve(room);
  grown.append(out).append(text);
  out = std::move(grown);
  if (largeLeftBehind)
    ReturnFreeHeapMemory();
}

void AppendUnescaped(std::u16string& out, std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c != u'\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    if (char16_t resolved = EscapedCharacter(text[++i]))
      out += resolved;
  }
}

std::u16string MakePositionMark(int column, const std::u16string& line) {
  std::u16string mark;
  if (column > 0) {
    std::size_t width = std::min(static_cast<std::size_t>(column), line.size());
    mark.reserve(width + 1);
    for (std::size_t i = 0; i < width; ++i)
      mark += IsSpaceOrControl(line[i]) ? line[i] : u' ';
  }
  mark += u'^';
  return mark;
}

bool MakeLower(std::u16string& text) {
  for (char16_t& c : text)
    c = ToLowerUnit(c);
  return true;
}

bool MakeUpper(std::u16string& text) {
  for (char16_t& c : text)
    c = ToUpperUnit(c);
  return true;
}

int LeadingInteger(const std::u16string& text) {
  return static_cast<int>(ParseCLong(text));
}

std::u16string IntToText(std::int32_t value) { return ToText(value); }

std::u16string AddressToText(const void* address) {
  if (!address)
    return {};
  static constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
  auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
  std::u16string text(16, u'0');
  for (int i = 15; i >= 0; --i, value >>= 4)
    text[i] = kHexDigits[value & 0xF];
  return text;
}

} // namespace zop
