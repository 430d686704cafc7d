#include "editor/shell/EditorTextFileReporter.h"

namespace zop {

void CEditorTextFileReporter::CheckFileAccess(const std::u16string& path, int /*error*/) {
  ShowFileMessage(context_, CheckFileOpen(path).exists ? kTextCannotOpenFile : kTextFileDoesNotExist, path);
}

void CEditorTextFileReporter::ReportFileFailure(TextFileFailure failure, const std::u16string& path,
                                                int /*error*/) {
  // An empty file reads as "" in zopEdit; should one be reported, it could not be read.
  ShowFileMessage(context_, failure == TextFileFailure::WriteFailed ? kTextCannotCreateFile : kTextCannotReadFile,
                  path);
}

void CEditorTextFileReporter::OpenOutputFile(const std::u16string& path, int /*error*/) {
  ShowFileMessage(context_, kTextCannotCreateFile, path);
}

} // namespace zop
