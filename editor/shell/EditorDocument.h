// A document shown in an editor group, as the shell sees the projects layer's documents
// (text, folder views, generation output, documentation). A QObject, so events and other
// windows hold it by QPointer.
#pragma once

#include "editor/shell/DisplayedDocument.h"
#include "editor/shell/FileTimes.h"

#include <QObject>

namespace zop {

class EditorDocument : public QObject, public DisplayedDocument {
public:
  // A text document of the editor, the kind the outside-change check looks at.
  virtual bool IsText() const = 0;
  // The file's last-write time and its text, as remembered when it was read or accepted.
  virtual FileTimeEntry FileStamp() const = 0;
  virtual void SetFileStamp(const FileTimeEntry& stamp) = 0;
  virtual bool IsModified() const = 0;
  virtual void SetModifiedFlag(bool modified) = 0;
  // Writes the document to its file and marks it unmodified; false, the file as it was,
  // when it cannot be written.
  virtual bool SaveDocument() = 0;
  // Reads the file again into the view; false, text and stamp unchanged, when it cannot.
  virtual bool ReloadFromDisk() = 0;
  // The document's one view, made a child of parent.
  virtual QWidget* CreateView(QWidget* parent) = 0;
};

} // namespace zop
