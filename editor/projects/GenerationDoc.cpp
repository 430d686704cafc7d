#include "editor/projects/GenerationDoc.h"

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
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QString::fromStdU16String(text));
}

} // namespace zop
