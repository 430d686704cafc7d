#include "editor/shell/LanguageTexts.h"

#include "platform/Utf8.h"

namespace zop {
namespace {

std::u16string StringKey(int id) {
  std::u16string key = u"S";
  for (char c : std::to_string(id))
    key += static_cast<char16_t>(c);
  return key;
}

std::u16string Unescape(std::string_view text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char next = text[++i];
      plain += next == 'n' ? '\n' : next == 't' ? '\t' : next;
    } else {
      plain += text[i];
    }
  }
  return Utf8ToUtf16(plain);
}

} // namespace

const CLanguageTexts& CLanguageTexts::BuiltIn() {
  static const CLanguageTexts builtIn = Parse(kBuiltInGermanTexts);
  return builtIn;
}

CLanguageTexts CLanguageTexts::Parse(std::string_view utf8) {
  CLanguageTexts texts;
  while (!utf8.empty()) {
    const size_t end = utf8.find('\n');
    std::string_view line = utf8.substr(0, end);
    utf8 = end == std::string_view::npos ? std::string_view() : utf8.substr(end + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0)
      continue;
    texts.texts_[Utf8ToUtf16(line.substr(0, tab))] = Unescape(line.substr(tab + 1));
  }
  return texts;
}

std::u16string CLanguageTexts::String(int id) const { return Text(StringKey(id)); }

bool CLanguageTexts::HasString(int id) const { return texts_.count(StringKey(id)) != 0; }

std::u16string CLanguageTexts::Text(const std::u16string& key) const {
  const auto found = texts_.find(key);
  return found == texts_.end() ? std::u16string() : found->second;
}

} // namespace zop
