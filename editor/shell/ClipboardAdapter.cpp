#include "editor/shell/ClipboardAdapter.h"

#include "platform/Process.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace zop {
namespace {

// The Qt platform that owns the selection of a display of this kind.
QString QtPlatformOf(ClipboardBackendKind kind) {
  return kind == ClipboardBackendKind::Wayland ? QStringLiteral("wayland") : QStringLiteral("xcb");
}

// The application's clipboard when its windows are on the back end's display.
QClipboard* ApplicationClipboardFor(const ClipboardBackend& backend) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return nullptr;
  if (QGuiApplication::platformName() != QtPlatformOf(backend.kind))
    return nullptr;
  return QGuiApplication::clipboard();
}

} // namespace

CClipboardAdapter::CClipboardAdapter() : backend_(ChooseClipboardBackend(ReadClipboardEnvironment())) {}

ClipboardError CClipboardAdapter::SetText(const std::u16string& text) const {
  switch (backend_.kind) {
  case ClipboardBackendKind::None:
    return {ClipboardFailure::NoClipboard, {}, {}, {}};
  case ClipboardBackendKind::File:
    return WriteClipboardText(backend_, text);
  case ClipboardBackendKind::X11:
  case ClipboardBackendKind::Wayland:
    break;
  }
  if (QClipboard* clipboard = ApplicationClipboardFor(backend_)) {
    const QString value = QString::fromStdU16String(text);
    clipboard->setText(value, QClipboard::Clipboard);
    // Qt answers from its own copy while it owns the selection, so this tells whether
    // taking it over worked.
    if (clipboard->text(QClipboard::Clipboard) == value)
      return {};
    return {ClipboardFailure::DisplayUnreachable, backend_.display, {}, {}};
  }
  // The tool reads the text from a pipe; a tool that ends early must not end zopEdit.
  IgnoreBrokenPipe();
  return WriteClipboardText(backend_, text);
}

void SetClipboardText(const std::u16string& text) { CClipboardAdapter().SetText(text); }

bool SetClipboardTextChecked(const std::u16string& text) { return !CClipboardAdapter().SetText(text); }

} // namespace zop
