#include "editor/projects/GenerationDoc.h"

#include "foundation/StringUtils.h"

#include <QPalette>
#include <QTextCursor>

namespace zop {

QWidget* CGenerationDoc::CreateView(QWidget* parent) { return new CGenerationView(parent); }

CGenerationView::CGenerationView(QWidget* parent)
    : QPlainTextEdit(parent), redirect_(std::make_unique<CRedirect>(*this)) {
  setReadOnly(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::black);
  colours.setColor(QPalette::Text, Qt::white);
  setPalette(colours);
}

// The runner goes first, while the view it writes to is whole.
CGenerationView::~CGenerationView() { redirect_.reset(); }

void CGenerationView::ClearOutput() {
  text_.clear();
  undecided_.clear();
  decoder_.reset();
  crPending_ = false;
  clear();
}

void CGenerationView::AppendOutput(const QByteArray& bytes) {
  QByteArray chunk = undecided_ + bytes;
  undecided_.clear();
  if (!decoder_) {
    if (chunk.isEmpty())
      return;
    if (chunk.size() == 1 && chunk[0] == '\x7B') {
      undecided_ = chunk;
      return;
    }
    const bool records = chunk.size() >= 2 && chunk[0] == '\x7B' && chunk[1] == '\0';
    decoder_.emplace(records ? QStringConverter::Utf16LE : QStringConverter::Utf8);
  }
  const QString decoded = (*decoder_)(chunk);
  AppendText(decoded.toStdU16String());
}

void CGenerationView::FlushOutput() {
  if (crPending_) {
    crPending_ = false;
    ShowText(u"\n");
  }
  if (!undecided_.isEmpty()) {
    const QByteArray rest = undecided_;
    undecided_.clear();
    if (!decoder_)
      decoder_.emplace(QStringConverter::Utf8);
    const QString decoded = (*decoder_)(rest);
    AppendText(decoded.toStdU16String());
  }
}

void CGenerationView::AppendText(const std::u16string& text) {
  if (text.empty())
    return;
  text_ += text;
  // The widget would make a CR a line break of its own: CR LF shows as one, also when a
  // chunk ends between the two.
  std::u16string shown = crPending_ ? u"\r" + text : text;
  crPending_ = shown.back() == u'\r';
  if (crPending_)
    shown.pop_back();
  ShowText(ReplaceAll(std::move(shown), u"\r\n", u"\n"));
}

void CGenerationView::ShowText(const std::u16string& text) {
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QString::fromStdU16String(text));
}

} // namespace zop
