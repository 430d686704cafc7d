/*
 * Builds a dialog from a list, a button and an Ok/Cancel box, and runs it modally from the stack.
 * The widgets are children of the dialog, which deletes them, so the stored pointers are valid
 * only while it lives.
 */
#include "clip/DialogUIATree.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zop {

CDialogUIATree::CDialogUIATree(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Dialog"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  layout->addWidget(list_);
  selectWindow_ = new QPushButton(QStringLiteral("Select Application Window"), this);
  layout->addWidget(selectWindow_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void RunDeveloperDialogModally() {
  CDialogUIATree dialog;
  // The result is dropped: Ok and Cancel both just close the dialog.
  dialog.exec();
}

} // namespace zop
