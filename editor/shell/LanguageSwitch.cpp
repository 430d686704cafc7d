#include "editor/shell/LanguageSwitch.h"

#include "editor/shell/AppServices.h"
#include "editor/shell/LanguageTexts.h"
#include "foundation/MessageSink.h"

namespace zop {

LangId LanguageOfCommand(int command) {
  switch (command) {
  case kCommandGerman:
    return kLangGerman;
  case kCommandEnglish:
    return kLangEnglish;
  default:
    return 0;
  }
}

LanguageSwitchResult SwitchLanguage(AppServices& app, LangId language) {
  UiLanguageChoice choice = ChooseUiLanguage(language, app.ProgramFolder());
  if (choice.failed)
    app.Sink().ShowMessage(kLanguageLoadFailedText, MessageBoxType::Ok);
  const LanguageSwitchResult result{choice.language, choice.failed};
  app.SetLanguageTexts(choice.language, std::move(choice.texts));
  return result;
}

} // namespace zop
