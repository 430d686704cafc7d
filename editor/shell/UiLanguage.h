// The language of zopEdit's user interface and the texts that go with it. Languages are
// Windows language ids (LANGID): 1033 English, 1031 German; only these two have a
// language file, "Languages/LangENU-ZOPEDIT.txt" and "Languages/LangDEU-ZOPEDIT.txt"
// beside the program.
#pragma once

#include "editor/shell/LanguageTexts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zop {

using LangId = std::uint16_t;

constexpr LangId kLangEnglish = 1033;
constexpr LangId kLangGerman = 1031;

// Shown when the language file cannot be loaded; a fixed text, in no table.
inline constexpr char16_t kLanguageLoadFailedText[] = u"Language library could not be loaded";

// The language id of the first locale name ("de_DE", "en-US", "fr", "C", "de_AT.UTF-8"):
// English of any region 1033, German 1031, "C" and "POSIX" (and no name) 1033, other
// known languages their primary language with the default sublanguage (French 1036),
// unknown ones 0.
LangId UiLanguageFromNames(const std::vector<std::u16string>& names);

// UiLanguageFromNames of the system locale's user-interface languages.
LangId DetectUiLanguage();

// The language file's name for a language; "" for one without a file.
std::u16string LanguageFileName(LangId language);

// The texts of the language's file in programFolder's "Languages", with the built-in
// German text for every key the file lacks; nothing for a language without a file or a
// file that cannot be read or holds no entry. Quiet: the caller reports the failure.
std::optional<CLanguageTexts> LoadLanguageLibrary(LangId language, const std::u16string& programFolder);

struct UiLanguageChoice {
  CLanguageTexts texts;
  LangId language = kLangGerman;
  // The file could not be loaded: texts are the built-in German ones and language is
  // 1031; the caller shows kLanguageLoadFailedText.
  bool failed = false;
};

// The texts for language, or the built-in German ones when its file cannot be loaded.
UiLanguageChoice ChooseUiLanguage(LangId language, const std::u16string& programFolder);

} // namespace zop
