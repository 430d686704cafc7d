// The editor's text document, for now the smallest one: its file's text, path, title,
// file stamp and modified flag, read again on request.
#pragma once

#include "editor/projects/ZopEditView.h"
#include "editor/shell/EditorDocument.h"
#include "foundation/TextFileBase.h"

#include <QPointer>

#include <memory>
#include <string>

namespace zop {

class CTextFileReporter;

class zopEditDoc final : public EditorDocument {
  Q_OBJECT
public:
  // The document of the file at path, its stamp the file's last write; null when the
  // file cannot be read (the reporter, which may be null, says why).
  static std::unique_ptr<zopEditDoc> Open(const std::u16string& path, CTextFileReporter* reporter);

  std::u16string Title() const override { return title_; }
  std::u16string Path() const override { return path_; }
  bool IsFolder() const override { return false; }
  bool IsText() const override { return true; }
  FileTimeEntry FileStamp() const override { return stamp_; }
  void SetFileStamp(const FileTimeEntry& stamp) override { stamp_ = stamp; }
  bool IsModified() const override { return modified_; }
  void SetModifiedFlag(bool modified) override { modified_ = modified; }
  bool SaveDocument() override { return OnSaveDocument(); }
  // Keeps the view's selection and scroll position.
  bool ReloadFromDisk() override;
  QWidget* CreateView(QWidget* parent) override;

  void SetPathName(const std::u16string& path);
  void SetTitle(const std::u16string& title) { title_ = title; }
  const std::u16string& Text() const { return text_; }
  void SetText(const std::u16string& text);
  zopEditView* View() const { return view_; }
  // Writes the text in the encoding it was read in; false, the file untouched, on failure.
  bool OnSaveDocument();

private:
  zopEditDoc(std::u16string path, std::u16string text, TextEncoding encoding, bool byteOrderMark);

  std::u16string path_;
  std::u16string title_;
  std::u16string text_;
  TextEncoding encoding_;
  bool byteOrderMark_;
  FileTimeEntry stamp_;
  bool modified_ = false;
  QPointer<zopEditView> view_;
};

} // namespace zop
