#include "editor/projects/FolderDoc.h"

#include "editor/shell/ShellTables.h"

namespace zop {

std::unique_ptr<CFolderDoc> CFolderDoc::Open(const std::u16string& pseudoPath) {
  const std::u16string_view prefix = FolderDocumentStateName;
  if (pseudoPath.size() <= prefix.size() || pseudoPath.compare(0, prefix.size(), prefix) != 0)
    return nullptr;
  return std::unique_ptr<CFolderDoc>(new CFolderDoc(pseudoPath, pseudoPath.substr(prefix.size())));
}

CFolderDoc::CFolderDoc(std::u16string path, std::u16string kindName)
    : CSimpleDocument(std::move(path), std::move(kindName)) {}

QWidget* CFolderDoc::CreateView(QWidget* parent) { return new CFolderView(*this, parent); }

CFolderView::CFolderView(CFolderDoc& document, QWidget* parent) : QWidget(parent), document_(document) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

} // namespace zop
