#include "editor/shell/FilePrompt.h"

#include <QFileDialog>
#include <QString>

namespace zop {

std::u16string QtFilePrompt::ChooseExistingFile(const std::u16string& title) {
  const QString chosen = QFileDialog::getOpenFileName(nullptr, QString::fromStdU16String(title));
  return chosen.toStdU16String();
}

} // namespace zop
