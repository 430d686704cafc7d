#include "foundation/StringUtils.h"

#include "foundation/CharacterTests.h"
#include "platform/CharClass.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cwchar>
#include <cwctype>
#include <utility>

namespace zop {

std::wstring ReplaceAll(std::wstring text, const std::wstring& search,
                        const std::wstring& replacement) {
  if (text.empty() || search.empty() || search == replacement)
    return text;
  std::size_t found = text.find(search);
  if (found == std::wstring::npos)
    return text;

  std::wstring result;
  result.reserve(text.size());
  std::size_t from = 0;
  while (found != std::wstring::npos) {
    result.append(text, from, found - from);
    result += replacement;
    from = found + search.size();
    found = text.find(search, from);
  }
  result.append(text, from, std::wstring::npos);
  return result;
}

std::wstring GetLineOfText(const std::wstring& text, int lineNumber) {
  if (lineNumber < 1)
    return {};
  int count = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'\n')
      continue;
    if (++count == lineNumber) {
      std::size_t end = i;
      if (end > start && text[end - 1] == L'\r')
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

std::wstring StripEnclosingCharacters(const std::wstring& text) {
  if (text.size() < 2)
    return {};
  return text.substr(1, text.size() - 2);
}

void TrimLeft(std::wstring& text) {
  std::size_t count = 0;
  while (count < text.size() && IsSpaceOrControl(text[count]))
    ++count;
  text.erase(0, count);
}

void TrimRight(std::wstring& text) {
  std::size_t keep = text.size();
  while (keep > 0 && IsSpaceOrControl(text[keep - 1]))
    --keep;
  text.resize(keep);
}

bool IsBlankOrControl(wchar_t c) { return std::iswspace(c) || std::iswcntrl(c); }

void Trim(std::wstring& text) {
  TrimLeft(text);
  TrimRight(text);
}

void AppendWithCrLf(std::wstring& destination, const std::wstring& text) {
  destination.reserve(destination.size() + text.size());
  for (wchar_t c : text) {
    if (c == L'\n')
      destination += L'\r';
    destination += c;
  }
}

std::wstring StripQualifier(const std::wstring& name) {
  std::size_t colon = name.rfind(L':');
  if (colon == std::wstring::npos)
    return name;
  return name.substr(colon + 1);
}

void SplitBySemicolon(std::vector<std::wstring>& list, const std::wstring& text) {
  list.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(L';', start);
    if (end == std::wstring::npos)
      end = text.size();
    if (end > start)
      list.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

namespace {

// The character an escape stands for, or 0 when the escape is unknown and vanishes.
wchar_t EscapedCharacter(wchar_t c) {
  switch (c) {
  case L'"':
  case L'\'':
  case L'\\':
  case L'$':
    return c;
  case L'a':
    return 0x07;
  case L'b':
    return 0x08;
  case L'f':
    return 0x0C;
  case L'n':
    return 0x0A;
  case L'r':
    return 0x0D;
  case L't':
    return 0x09;
  case L'v':
    return 0x0B;
  default:
    return 0;
  }
}

} // namespace

void UnescapeString(std::wstring& text) {
  std::wstring result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c != L'\\' || i + 1 == text.size()) {
      result += c;
      continue;
    }
    if (wchar_t resolved = EscapedCharacter(text[++i]))
      result += resolved;
  }
  text = std::move(result);
}

std::wstring MakePositionMark(int column, const std::wstring& line) {
  std::wstring mark;
  if (column > 0) {
    std::size_t width = std::min(static_cast<std::size_t>(column), line.size());
    mark.reserve(width + 1);
    for (std::size_t i = 0; i < width; ++i)
      mark += IsSpaceOrControl(line[i]) ? line[i] : L' ';
  }
  mark += L'^';
  return mark;
}

bool MakeLower(std::wstring& text) {
  for (wchar_t& c : text)
    c = ToLowerUnit(c);
  return true;
}

int LeadingInteger(const std::wstring& text) {
  return static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
}

std::wstring IntToText(std::int32_t value) {
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec; // 16 characters hold every 32-bit value
  return std::wstring(digits, end);
}

std::wstring AddressToText(const void* address) {
  if (!address)
    return {};
  static constexpr wchar_t kHexDigits[] = L"0123456789ABCDEF";
  auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
  std::wstring text(16, L'0');
  for (int i = 15; i >= 0; --i, value >>= 4)
    text[i] = kHexDigits[value & 0xF];
  return text;
}

} // namespace zop
