// zopEdit's words for the text-file reader's and writer's failures: one OK box each, the
// file's path for "%1". While zopEdit is quiet (it rearranges its windows) nothing is shown.
#pragma once

#include "editor/shell/FileMessages.h"
#include "foundation/TextFileReporter.h"

namespace zop {

class CEditorTextFileReporter : public CTextFileReporter {
public:
  explicit CEditorTextFileReporter(FileMessageContext context) : context_(context) {}

  // 33098 when the path exists, else 33097.
  void CheckFileAccess(const std::u16string& path, int error) override;
  // 33094 for a file that cannot be read, 33075 for one that cannot be written.
  void ReportFileFailure(TextFileFailure failure, const std::u16string& path, int error) override;
  // 33075.
  void OpenOutputFile(const std::u16string& path, int error) override;

private:
  FileMessageContext context_;
};

// The reporter to hand to ReadAll and WriteAll: none while quiet.
inline CTextFileReporter* PickTextFileReporter(CEditorTextFileReporter& reporter, bool quiet) {
  return quiet ? nullptr : &reporter;
}

} // namespace zop
