#include "editor/shell/PaneStartPage.h"

#include "editor/shell/AppServices.h"
#include "editor/shell/LanguageTexts.h"

namespace zop {
namespace {

constexpr int kCaption = 33096;
constexpr int kStartPageEnglish = 33126;
constexpr int kStartPageGerman = 33127;

std::u16string Caption(const QWidget* parent) { return LanguageTextsOf(parent).String(kCaption); }

} // namespace

CPaneStartPage::CPaneStartPage(std::u16string programFolder, QWidget* parent) : CMyPane(kId, Caption(parent), parent) {
  SetProgramFolder(std::move(programFolder));
  ShowStartPage(UiLanguage());
}

void CPaneStartPage::ShowStartPage(int language) {
  CloseHelpWindow();
  EmbedHelpWindow(language == 1033 ? kStartPageEnglish : kStartPageGerman, true);
  InstallMiddleReleaseHook();
}

} // namespace zop
