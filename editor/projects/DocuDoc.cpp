#include "editor/projects/DocuDoc.h"

#include "editor/shell/PathUtilities.h"
#include "foundation/TextFileRead.h"

namespace zop {

std::unique_ptr<CDocuDoc> CDocuDoc::Open(const std::u16string& path, CTextFileReporter* reporter) {
  CTextFileRead reader(path);
  std::u16string text;
  int status = 0;
  if (!reader.ReadAll(text, status, reporter))
    return nullptr;
  return std::unique_ptr<CDocuDoc>(new CDocuDoc(path, std::move(text)));
}

CDocuDoc::CDocuDoc(std::u16string path, std::u16string text)
    : CSimpleDocument(path, GetFileNamePart(path)), text_(std::move(text)) {}

QWidget* CDocuDoc::CreateView(QWidget* parent) { return new CDocuView(*this, parent); }

CDocuView::CDocuView(const CDocuDoc& document, QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setPlainText(QString::fromStdU16String(document.Text()));
}

} // namespace zop
