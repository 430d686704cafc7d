#include "editor/shell/PaneStartPage.h"

#include "editor/shell/LanguageTexts.h"
#include "editor/shell/ZopEditApp.h"

namespace zop {
namespace {

constexpr int kCaption = 33096;
constexpr int kStartPageEnglish = 33126;
constexpr int kStartPageGerman = 33127;

std::u16string Caption() { return (theApp ? theApp->Texts() : CLanguageTexts::BuiltIn()).String(kCaption); }

} // namespace

CPaneStartPage::CPaneStartPage(std::u16string programFolder, QWidget* parent) : CMyPane(kId, Caption(), parent) {
  SetProgramFolder(std::move(programFolder));
  ShowStartPage(UiLanguage());
}

void CPaneStartPage::ShowStartPage(int language) {
  CloseHelpWindow();
  EmbedHelpWindow(language == 1033 ? kStartPageEnglish : kStartPageGerman, true);
  InstallMiddleReleaseHook();
}

} // namespace zop
