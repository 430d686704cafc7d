#include "editor/shell/LanguageTexts.h"

#include "platform/Utf8.h"

namespace zop {
namespace {

std::u16string Number(int value) {
  std::u16string text;
  for (char c : std::to_string(value))
    text += static_cast<char16_t>(c);
  return text;
}

std::u16string Unescape(std::u16string_view text) {
  std::u16string plain;
  plain.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\\' && i + 1 < text.size()) {
      const char16_t next = text[++i];
      plain += next == u'n' ? u'\n' : next == u't' ? u'\t' : next == u'r' ? u'\r' : next;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

std::u16string Escape(const std::u16string& text) {
  std::u16string escaped;
  escaped.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
    case u'\\': escaped += u"\\\\"; break;
    case u'\n': escaped += u"\\n"; break;
    case u'\t': escaped += u"\\t"; break;
    case u'\r': escaped += u"\\r"; break;
    default: escaped += c;
    }
  }
  return escaped;
}

} // namespace

const CLanguageTexts& CLanguageTexts::BuiltIn() {
  static const CLanguageTexts builtIn = Parse(kBuiltInGermanTexts);
  return builtIn;
}

CLanguageTexts CLanguageTexts::Parse(std::string_view utf8) {
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
    utf8.remove_prefix(3);
  return Parse(std::u16string_view(Utf8ToUtf16(utf8)));
}

CLanguageTexts CLanguageTexts::Parse(std::u16string_view text) {
  CLanguageTexts texts;
  if (!text.empty() && text.front() == u'\xFEFF')
    text.remove_prefix(1);
  while (!text.empty()) {
    const size_t end = text.find(u'\n');
    std::u16string_view line = text.substr(0, end);
    text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == u'\r')
      line.remove_suffix(1);
    const size_t tab = line.find(u'\t');
    if (tab == std::u16string_view::npos || tab == 0 || line.front() == u'#')
      continue;
    texts.texts_[std::u16string(line.substr(0, tab))] = Unescape(line.substr(tab + 1));
  }
  return texts;
}

std::u16string CLanguageTexts::StringKey(int id) { return u"S" + Number(id); }

std::u16string CLanguageTexts::MenuItemKey(int menu, int command) {
  return u"M" + Number(menu) + u"." + Number(command);
}

std::u16string CLanguageTexts::PopupKey(int menu, std::initializer_list<int> positions) {
  std::u16string key = u"P" + Number(menu);
  for (int position : positions)
    key += u"." + Number(position);
  return key;
}

std::u16string CLanguageTexts::DialogKey(int dialog) { return u"D" + Number(dialog); }

std::u16string CLanguageTexts::DialogControlKey(int dialog, int control) {
  return DialogKey(dialog) + u"." + Number(control);
}

std::u16string CLanguageTexts::String(int id) const { return Text(StringKey(id)); }

bool CLanguageTexts::HasString(int id) const { return Has(StringKey(id)); }

std::u16string CLanguageTexts::MenuItem(int menu, int command) const {
  return Text(MenuItemKey(menu, command));
}

std::u16string CLanguageTexts::PopupTitle(int menu, std::initializer_list<int> positions) const {
  return Text(PopupKey(menu, positions));
}

std::u16string CLanguageTexts::DialogCaption(int dialog) const { return Text(DialogKey(dialog)); }

std::u16string CLanguageTexts::DialogControl(int dialog, int control) const {
  return Text(DialogControlKey(dialog, control));
}

std::u16string CLanguageTexts::Text(const std::u16string& key) const {
  const auto found = texts_.find(key);
  return found == texts_.end() ? std::u16string() : found->second;
}

bool CLanguageTexts::Has(const std::u16string& key) const { return texts_.count(key) != 0; }

CLanguageTexts CLanguageTexts::WithFallback(const CLanguageTexts& fallback) const {
  CLanguageTexts merged = *this;
  merged.texts_.insert(fallback.texts_.begin(), fallback.texts_.end()); // keeps our own
  return merged;
}

std::string CLanguageTexts::ToFileText() const {
  std::u16string text;
  for (const auto& [key, value] : texts_)
    text += key + u"\t" + Escape(value) + u"\n";
  return Utf16ToUtf8(text);
}

} // namespace zop
