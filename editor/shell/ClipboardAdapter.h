// zopEdit puts text where zopGen's clipboard layer reads it: into the layer's file, or,
// on an X11 or Wayland display, into the system clipboard. There zopEdit owns the
// selection through QClipboard when its own windows live on that display; otherwise the
// layer's tool (xclip, wl-copy) owns it. Call it on the GUI thread.
#pragma once

#include "platform/Clipboard.h"

#include <string>
#include <utility>

namespace zop {

class CClipboardAdapter {
public:
  // The back end this process's environment chooses.
  CClipboardAdapter();
  explicit CClipboardAdapter(ClipboardBackend backend) : backend_(std::move(backend)) {}

  // The error is None once the clipboard holds text.
  ClipboardError SetText(const std::u16string& text) const;

  const ClipboardBackend& Backend() const { return backend_; }

private:
  ClipboardBackend backend_;
};

// Puts text on the clipboard; a failure leaves it as it was.
void SetClipboardText(const std::u16string& text);
// True when the clipboard holds text now.
bool SetClipboardTextChecked(const std::u16string& text);

} // namespace zop
