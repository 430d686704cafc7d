// The common part of the documents that are not edited text (folder views, generation
// output, documentation): a path and title, no file stamp, never modified.
#pragma once

#include "editor/shell/EditorDocument.h"

#include <string>

namespace zop {

class CSimpleDocument : public EditorDocument {
public:
  CSimpleDocument(std::u16string path, std::u16string title) : path_(std::move(path)), title_(std::move(title)) {}

  std::u16string Title() const override { return title_; }
  std::u16string Path() const override { return path_; }
  bool IsFolder() const override { return false; }
  bool IsText() const override { return false; }
  FileTimeEntry FileStamp() const override { return {}; }
  void SetFileStamp(const FileTimeEntry&) override {}
  bool IsModified() const override { return false; }
  void SetModifiedFlag(bool) override {}
  bool SaveDocument() override { return true; }
  bool ReloadFromDisk() override { return false; }

private:
  std::u16string path_;
  std::u16string title_;
};

} // namespace zop
