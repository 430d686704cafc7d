// Dialog 284: whether a file changed outside is read again, for this file or all.
#pragma once

#include "editor/shell/ReloadPrompt.h"

#include <QDialog>

#include <string>

class QLabel;

namespace zop {

class CLanguageTexts;

class CDlgReloadFile final : public QDialog {
  Q_OBJECT
public:
  // Texts from texts' dialog 284 entries.
  CDlgReloadFile(const CLanguageTexts& texts, QWidget* parent);

  // The file the dialog names; set before it runs.
  void SetPath(const std::u16string& path);
  // Runs modally: the answer of the button, NoForAll for Escape.
  ReloadAnswer Ask();

  QString PathText() const;

protected:
  void reject() override;

private:
  QLabel* path_;
};

// The dialog behind the seam, in the application's current language (the built-in
// German without an application).
class CDialogReloadPrompt final : public ReloadPrompt {
public:
  ReloadAnswer AskReload(QWidget* parent, const std::u16string& path) override;
};

} // namespace zop
