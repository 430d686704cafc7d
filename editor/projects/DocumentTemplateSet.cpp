#include "editor/projects/DocumentTemplateSet.h"

#include "editor/projects/FolderDoc.h"
#include "editor/projects/ZopEditDoc.h"

namespace zop {

std::unique_ptr<EditorDocument> CDocumentTemplateSet::OpenFolderDocument(const std::u16string& pseudoPath) {
  return CFolderDoc::Open(pseudoPath);
}

std::unique_ptr<EditorDocument> CDocumentTemplateSet::OpenTextDocument(const std::u16string& path) {
  return zopEditDoc::Open(path, reporter_);
}

} // namespace zop
