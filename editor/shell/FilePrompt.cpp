#include "editor/shell/FilePrompt.h"

#include <QDir>
#include <QFileDialog>
#include <QString>
#include <QStringList>

namespace zop {

FileDialogAnswer FilePrompt::ChooseFile(const FileDialogRequest& request) {
  return {false, request.fileName, request.selectedFilter};
}

std::u16string QtFilePrompt::ChooseExistingFile(const std::u16string& title) {
  const QString chosen = QFileDialog::getOpenFileName(nullptr, QString::fromStdU16String(title));
  return chosen.toStdU16String();
}

FileDialogAnswer QtFilePrompt::ChooseFile(const FileDialogRequest& request) {
  QFileDialog dialog(nullptr, QString::fromStdU16String(request.title), QString::fromStdU16String(request.folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Of the flags only these two mean something to a Qt dialog.
  const bool save = request.mode == FileDialogMode::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(!save && (request.flags & kOfnFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & kOfnOverwritePrompt));
  QStringList filters;
  for (const std::u16string& filter : request.filters)
    filters << QString::fromStdU16String(filter);
  dialog.setNameFilters(filters);
  if (request.selectedFilter >= 0 && request.selectedFilter < filters.size())
    dialog.selectNameFilter(filters[request.selectedFilter]);
  dialog.setDefaultSuffix(QString::fromStdU16String(request.defaultSuffix));
  if (!request.fileName.empty())
    dialog.selectFile(QString::fromStdU16String(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {false, request.fileName, request.selectedFilter};
  return {true, QDir::fromNativeSeparators(dialog.selectedFiles().front()).toStdU16String(),
          static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))};
}

} // namespace zop
