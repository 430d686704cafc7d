#include "editor/projects/ZopEditDoc.h"

#include "editor/projects/ZopEditView.h"
#include "editor/shell/PathUtilities.h"
#include "foundation/TextFileRead.h"
#include "foundation/TextFileWrite.h"

#include <QScrollBar>
#include <QTextCursor>

namespace zop {

namespace {

struct ReadResult {
  bool ok = false;
  std::u16string text;
  TextEncoding encoding = TextEncoding::Utf8;
  bool byteOrderMark = false;
};

ReadResult ReadWholeFile(const std::u16string& path, CTextFileReporter* reporter) {
  ReadResult result;
  CTextFileRead reader(path);
  int status = 0;
  result.ok = reader.ReadAll(result.text, status, reporter);
  result.encoding = reader.GetEncoding();
  result.byteOrderMark = reader.HasByteOrderMark();
  return result;
}

} // namespace

std::unique_ptr<zopEditDoc> zopEditDoc::Open(const std::u16string& path, CTextFileReporter* reporter) {
  FILETIMEINFO times;
  const bool hasTimes = GetFileTimes(times, path);
  ReadResult read = ReadWholeFile(path, reporter);
  if (!read.ok || !hasTimes)
    return nullptr;
  std::unique_ptr<zopEditDoc> document(
      new zopEditDoc(path, std::move(read.text), read.encoding, read.byteOrderMark));
  document->stamp_ = times.lastWrite;
  return document;
}

zopEditDoc::zopEditDoc(std::u16string path, std::u16string text, TextEncoding encoding, bool byteOrderMark)
    : text_(std::move(text)), encoding_(encoding), byteOrderMark_(byteOrderMark) {
  SetPathName(path);
}

void zopEditDoc::SetPathName(const std::u16string& path) {
  path_ = path;
  title_ = GetFileNamePart(path);
}

void zopEditDoc::SetText(const std::u16string& text) {
  text_ = text;
  if (view_)
    view_->setPlainText(QString::fromStdU16String(text_));
}

bool zopEditDoc::ReloadFromDisk() {
  ReadResult read = ReadWholeFile(path_, nullptr);
  if (!read.ok)
    return false;
  encoding_ = read.encoding;
  byteOrderMark_ = read.byteOrderMark;
  if (!view_) {
    text_ = std::move(read.text);
    modified_ = false;
    return true;
  }
  const QTextCursor cursor = view_->textCursor();
  const int anchor = cursor.anchor();
  const int position = cursor.position();
  const int vertical = view_->verticalScrollBar()->value();
  const int horizontal = view_->horizontalScrollBar()->value();
  SetText(read.text);
  QTextCursor restored = view_->textCursor();
  const int end = static_cast<int>(view_->document()->characterCount()) - 1;
  restored.setPosition(std::min(anchor, end));
  restored.setPosition(std::min(position, end), QTextCursor::KeepAnchor);
  view_->setTextCursor(restored);
  view_->verticalScrollBar()->setValue(vertical);
  view_->horizontalScrollBar()->setValue(horizontal);
  modified_ = false;
  return true;
}

QWidget* zopEditDoc::CreateView(QWidget* parent) {
  auto* view = new zopEditView(*this, parent);
  view->setPlainText(QString::fromStdU16String(text_));
  connect(view, &QPlainTextEdit::textChanged, this, [this, view] {
    text_ = view->toPlainText().toStdU16String();
    modified_ = true;
  });
  view_ = view;
  return view;
}

bool zopEditDoc::OnSaveDocument() {
  CTextFileWrite writer(encoding_, byteOrderMark_, path_);
  bool switchedToUtf8 = false;
  if (!writer.WriteAll(text_, switchedToUtf8, nullptr))
    return false;
  modified_ = false;
  FILETIMEINFO times;
  if (GetFileTimes(times, path_))
    stamp_ = times.lastWrite;
  return true;
}

} // namespace zop
