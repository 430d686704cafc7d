// The About box: zopEdit's and zopGen's versions and build lines. Its labels are named by
// their control ids ("1019" ... "1025").
#pragma once

#include "editor/shell/LanguageTexts.h"

#include <QDialog>

#include <string>

namespace zop {

// templateText, the stamp's build number, the text "vom" of texts and the stamp's time
// ("%Y.%m.%d %H:%M:%S"), separated by blanks; the fields come from the stamp itself, so
// the time zone never shifts them.
std::u16string AboutBuildLine(const std::u16string& templateText, const char* stamp, const CLanguageTexts& texts);

class CAboutDlg : public QDialog {
  Q_OBJECT

public:
  explicit CAboutDlg(const CLanguageTexts& texts, QWidget* parent = nullptr);
};

} // namespace zop
