// The generation output: an untitled document and its read-only view, white on black.
#pragma once

#include "editor/projects/SimpleDocument.h"

#include <QPlainTextEdit>

namespace zop {

class CGenerationDoc final : public CSimpleDocument {
  Q_OBJECT
public:
  CGenerationDoc() : CSimpleDocument(u"", u"") {}
  QWidget* CreateView(QWidget* parent) override;
};

class CGenerationView final : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit CGenerationView(QWidget* parent);
};

} // namespace zop
