// The texts of zopEdit's user interface in one language, by key: "S<id>" for a
// string-table entry. A language file holds one "key<TAB>text" line per entry in UTF-8,
// with "\n", "\t" and "\\" escapes in the text. The German table is built in, in the same
// form; a loaded file replaces it entry by entry.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zop {

class CLanguageTexts {
public:
  // The built-in German texts.
  static const CLanguageTexts& BuiltIn();
  // The entries of a language file's text; lines without a TAB are skipped.
  static CLanguageTexts Parse(std::string_view utf8);

  // The string-table entry id; "" when there is none.
  std::u16string String(int id) const;
  bool HasString(int id) const;
  // Any entry by its key; "" when there is none.
  std::u16string Text(const std::u16string& key) const;
  const std::map<std::u16string, std::u16string>& Entries() const { return texts_; }

private:
  std::map<std::u16string, std::u16string> texts_;
};

// The built-in table's text, a language file compiled in.
extern const std::string_view kBuiltInGermanTexts;

} // namespace zop
