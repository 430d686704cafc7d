// The help pane: the help pages of the user-interface language in a browser, reopened
// at the remembered page whenever the pane floats or docks, and the page of a generation
// error.
#pragma once

#include "editor/shell/MyPane.h"

#include <string>

namespace zop {

// What the help pane needs of a generation error's message record.
struct ErrorRecordView {
  std::u16string helpPage; // "" for the default page
  std::u16string sourceFile1;
  int line1 = 0;
  std::u16string sourceFile2;
  int line2 = 0;
};

class CPaneHelp : public CMyPane {
  Q_OBJECT
public:
  static constexpr int kId = 32411;
  static constexpr int kIconId = 147;
  // The help folders are those beside the program in programFolder.
  explicit CPaneHelp(std::u16string programFolder, QWidget* parent = nullptr);

  // Embeds the help of language anew (English for 1033, else German), at the remembered page.
  void ShowHelp(int language);
  // "m_msgDoAfterGenerationError": shows the record's page, passes the record on
  // (generationErrorShown) and shows the pane, raised and active.
  void OnGenerationError(const ErrorRecordView& record);

signals:
  void generationErrorShown(const zop::ErrorRecordView& record);

protected:
  void OnAfterFloat() override;
  void OnAfterDock() override;
};

} // namespace zop
