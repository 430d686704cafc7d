// The language commands (33392 German, 33393 English): the texts of the other language
// replace the current ones while zopEdit runs; the profile is not touched.
#pragma once

#include "editor/shell/UiLanguage.h"

namespace zop {

class AppServices;

inline constexpr int kCommandGerman = 33392;
inline constexpr int kCommandEnglish = 33393;

// The language of a language command; 0 for another command.
LangId LanguageOfCommand(int command);

struct LanguageSwitchResult {
  LangId language = kLangGerman; // the language now in use
  bool failed = false;           // its file could not be loaded: German is in use
};

// app takes the texts of language from the program's "Languages" folder; when they
// cannot be loaded it shows "Language library could not be loaded" and takes the
// built-in German ones. The caller then rebuilds its menus and bars and refreshes its
// help and start page.
LanguageSwitchResult SwitchLanguage(AppServices& app, LangId language);

} // namespace zop
