#include "editor/projects/GenerationDoc.h"

#include <QPalette>

namespace zop {

QWidget* CGenerationDoc::CreateView(QWidget* parent) { return new CGenerationView(parent); }

CGenerationView::CGenerationView(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::black);
  colours.setColor(QPalette::Text, Qt::white);
  setPalette(colours);
}

} // namespace zop
