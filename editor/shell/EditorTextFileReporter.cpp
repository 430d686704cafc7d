#include "editor/shell/EditorTextFileReporter.h"

namespace zop {

void CEditorTextFileReporter::CheckFileAccess(const std::u16string& path, int /*error*/) {
  const int id = CheckFileOpen(path).exists ? kTextCannotOpenFile : kTextFileDoesNotExist;
  ShowFileMessage(context_, id, path);
}

void CEditorTextFileReporter::ReportFileFailure(TextFileFailure failure, const std::u16string& path,
                                                int /*error*/) {
  // An empty file reads as "" in zopEdit; should one be reported, it could not be read.
  const int id = failure == TextFileFailure::WriteFailed ? kTextCannotCreateFile : kTextCannotReadFile;
  ShowFileMessage(context_, id, path);
}

void CEditorTextFileReporter::OpenOutputFile(const std::u16string& path, int /*error*/) {
  ShowFileMessage(context_, kTextCannotCreateFile, path);
}

} // namespace zop
