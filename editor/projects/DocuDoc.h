// The documentation of a project: for now its file shown as plain, read-only text.
#pragma once

#include "editor/projects/SimpleDocument.h"

#include <QPlainTextEdit>

#include <memory>

namespace zop {

class CTextFileReporter;

class CDocuDoc final : public CSimpleDocument {
  Q_OBJECT
public:
  // Null when the file cannot be read (the reporter, which may be null, says why).
  static std::unique_ptr<CDocuDoc> Open(const std::u16string& path, CTextFileReporter* reporter);

  const std::u16string& Text() const { return text_; }
  QWidget* CreateView(QWidget* parent) override;

private:
  CDocuDoc(std::u16string path, std::u16string text);
  std::u16string text_;
};

class CDocuView final : public QPlainTextEdit {
  Q_OBJECT
public:
  CDocuView(const CDocuDoc& document, QWidget* parent);
};

} // namespace zop
