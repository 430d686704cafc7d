// The texts of zopEdit's user interface in one language, by key:
//   "S<id>"                         a string-table entry,
//   "M<menu>.<command>"             the text of a menu item,
//   "P<menu>.<position>[.<pos>]"    the title of a popup (positions count separators),
//   "D<dialog>" and "D<dialog>.<control>"  a dialog's caption and a control's text.
// A language file holds one "key<TAB>text" line per entry in UTF-8, with "\n", "\t",
// "\r" and "\\" escapes in the text; lines starting with '#' and lines without a TAB are
// skipped. The German table is built in, in the same form (Languages/LangDEU-ZOPEDIT.txt).
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace zop {

class CLanguageTexts {
public:
  // The built-in German texts.
  static const CLanguageTexts& BuiltIn();
  // The entries of a language file's text; a UTF-8 byte-order mark is skipped.
  static CLanguageTexts Parse(std::string_view utf8);
  static CLanguageTexts Parse(std::u16string_view text);

  static std::u16string StringKey(int id);
  static std::u16string MenuItemKey(int menu, int command);
  static std::u16string PopupKey(int menu, std::initializer_list<int> positions);
  static std::u16string DialogKey(int dialog);
  static std::u16string DialogControlKey(int dialog, int control);

  // The string-table entry id; "" when there is none.
  std::u16string String(int id) const;
  bool HasString(int id) const;
  // "" when there is none, as for every accessor below.
  std::u16string MenuItem(int menu, int command) const;
  // The popup at positions[0] of the menu bar, positions[1] inside it, and so on.
  std::u16string PopupTitle(int menu, std::initializer_list<int> positions) const;
  std::u16string DialogCaption(int dialog) const;
  std::u16string DialogControl(int dialog, int control) const;
  // Any entry by its key.
  std::u16string Text(const std::u16string& key) const;
  bool Has(const std::u16string& key) const;
  const std::map<std::u16string, std::u16string>& Entries() const { return texts_; }
  bool Empty() const { return texts_.empty(); }

  // These entries, and those of fallback for every key they lack.
  CLanguageTexts WithFallback(const CLanguageTexts& fallback) const;

  // The entries as a language file's text (in key order), which Parse reads back.
  std::string ToFileText() const;

private:
  std::map<std::u16string, std::u16string> texts_;
};

// The built-in table's text: Languages/LangDEU-ZOPEDIT.txt, compiled in by the build.
extern const std::string_view kBuiltInGermanTexts;

} // namespace zop
