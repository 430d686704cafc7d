// A project folder's view of one kind, for now an empty view. Its document has the
// pseudo path FolderDocumentStateName + the kind's name, and the kind's name as title.
#pragma once

#include "editor/projects/SimpleDocument.h"

#include <QWidget>

#include <memory>

namespace zop {

class CFolderDoc final : public CSimpleDocument {
  Q_OBJECT
public:
  // Null unless pseudoPath starts with FolderDocumentStateName and names a kind.
  static std::unique_ptr<CFolderDoc> Open(const std::u16string& pseudoPath);

  bool IsFolder() const override { return true; }
  QWidget* CreateView(QWidget* parent) override;

private:
  CFolderDoc(std::u16string path, std::u16string kindName);
};

class CFolderView final : public QWidget {
  Q_OBJECT
public:
  explicit CFolderView(CFolderDoc& document, QWidget* parent);
  CFolderDoc& GetDocument() const { return document_; }

private:
  CFolderDoc& document_;
};

} // namespace zop
