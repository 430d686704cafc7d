// The generation output: an untitled document and its read-only view, white on black. The
// view runs the generation's child through its CRedirect and shows the output as it comes:
// UTF-16LE when it starts with the bytes 7B 00 (zopGen's message records), else UTF-8.
#pragma once

#include "editor/projects/Redirect.h"
#include "editor/projects/SimpleDocument.h"
#include "editor/shell/GenerationOutput.h"

#include <QByteArray>
#include <QPlainTextEdit>
#include <QStringDecoder>

#include <memory>
#include <optional>
#include <string>

namespace zop {

class CGenerationDoc final : public CSimpleDocument {
  Q_OBJECT
public:
  CGenerationDoc() : CSimpleDocument(u"", u"") {}
  QWidget* CreateView(QWidget* parent) override;
};

class CGenerationView final : public QPlainTextEdit, public GenerationOutputView, public RedirectOutput {
  Q_OBJECT
public:
  explicit CGenerationView(QWidget* parent);
  // A child that still runs is killed and waited for up to 5000 ms.
  ~CGenerationView() override;

  // The view keeps the document it shows.
  void AdoptDocument(std::unique_ptr<CGenerationDoc> document) { document_ = std::move(document); }

  QWidget* Widget() override { return this; }
  bool OpenRedirect(const RedirectStart& start) override { return redirect_->Open(start); }
  void CloseRedirect() override { redirect_->Close(); }
  std::unique_ptr<GenerationProcess> RedirectProcess() override { return redirect_->MakeProcessHandle(); }
  CRedirect& Redirect() { return *redirect_; }

  // Empty again, the encoding not yet known.
  void ClearOutput() override;
  // A chunk of the child's output; a character cut between chunks waits for the rest.
  void AppendOutput(const QByteArray& bytes) override;
  // The end of the output: what waits is shown as it is.
  void FlushOutput() override;
  void AppendText(const std::u16string& text) override;
  // Everything shown, exactly as decoded (the widget shows each CR LF as one line break).
  const std::u16string& Text() const { return text_; }

private:
  void ShowText(const std::u16string& text);

  std::unique_ptr<CGenerationDoc> document_;
  std::unique_ptr<CRedirect> redirect_;
  std::u16string text_;
  QByteArray undecided_; // the first byte, while it may start a record
  std::optional<QStringDecoder> decoder_;
  bool crPending_ = false; // the widget has not shown the CR that ended the last text
};

} // namespace zop
