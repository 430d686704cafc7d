// The start-page pane: the start pages of the user-interface language, always from their
// default page.
#pragma once

#include "editor/shell/MyPane.h"

#include <string>

namespace zop {

class CPaneStartPage : public CMyPane {
  Q_OBJECT
public:
  static constexpr int kId = 32407;
  // The pane's icon is the toolbar image of this command.
  static constexpr int kIconCommand = 32896;
  // Shows the start page of the language of the application behind parent's main window
  // (AppServicesOf) from programFolder at once; the caption is string 33096.
  explicit CPaneStartPage(std::u16string programFolder, QWidget* parent = nullptr);

  // Embeds the start page of language anew (English for 1033, else German).
  void ShowStartPage(int language);
};

} // namespace zop
