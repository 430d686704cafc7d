// The developer dialog of a palette button released with Ctrl held: a list that stays
// empty and a button that does nothing, kept for the developer's later use.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace zop {

class CDialogUIATree final : public QDialog {
  Q_OBJECT

public:
  explicit CDialogUIATree(QWidget* parent = nullptr);

  QListWidget* List() const { return list_; }
  QPushButton* SelectWindowButton() const { return selectWindow_; }

private:
  QListWidget* list_ = nullptr;
  QPushButton* selectWindow_ = nullptr;
};

// Shows the dialog modally.
void RunDeveloperDialogModally();

} // namespace zop
