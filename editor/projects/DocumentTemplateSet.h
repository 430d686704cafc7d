// The document templates of the projects layer: folder views and text documents.
#pragma once

#include "editor/shell/DocumentTemplates.h"

namespace zop {

class CTextFileReporter;

class CDocumentTemplateSet final : public DocumentTemplates {
public:
  // reporter (may be null) hears why a file could not be read; it must outlive the set.
  explicit CDocumentTemplateSet(CTextFileReporter* reporter = nullptr) : reporter_(reporter) {}

  std::unique_ptr<EditorDocument> OpenFolderDocument(const std::u16string& pseudoPath) override;
  std::unique_ptr<EditorDocument> OpenTextDocument(const std::u16string& path) override;

private:
  CTextFileReporter* reporter_;
};

} // namespace zop
