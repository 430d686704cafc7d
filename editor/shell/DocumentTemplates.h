// The document templates the editor groups open documents through (the projects layer
// implements them).
#pragma once

#include "editor/shell/EditorDocument.h"

#include <memory>
#include <string>

namespace zop {

class DocumentTemplates {
public:
  virtual ~DocumentTemplates() = default;
  // The folder view's document of a pseudo path (FolderDocumentStateName + kind name);
  // null when it cannot be opened.
  virtual std::unique_ptr<EditorDocument> OpenFolderDocument(const std::u16string& pseudoPath) = 0;
  // A text document of the file at path; null when it cannot be read.
  virtual std::unique_ptr<EditorDocument> OpenTextDocument(const std::u16string& path) = 0;
};

} // namespace zop
