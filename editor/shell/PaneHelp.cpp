#include "editor/shell/PaneHelp.h"

namespace zop {
namespace {

constexpr int kHelpEnglish = 33124;
constexpr int kHelpGerman = 33125;
// A record's page name is taken up to this length.
constexpr std::size_t kMaxHelpPage = 260;

} // namespace

CPaneHelp::CPaneHelp(std::u16string programFolder, QWidget* parent) : CMyPane(kId, u"Help", parent) {
  SetProgramFolder(std::move(programFolder));
}

void CPaneHelp::ShowHelp(int language) {
  CloseHelpWindow();
  EmbedHelpWindow(language == 1033 ? kHelpEnglish : kHelpGerman, false);
  InstallMiddleReleaseHook();
}

void CPaneHelp::OnGenerationError(const ErrorRecordView& record) {
  SetHelpUrl(record.helpPage.substr(0, kMaxHelpPage));
  ShowHelp(UiLanguage());
  emit generationErrorShown(record);
  show();
  raise();
  activateWindow();
}

void CPaneHelp::OnAfterFloat() { ShowHelp(UiLanguage()); }

void CPaneHelp::OnAfterDock() { ShowHelp(UiLanguage()); }

} // namespace zop
