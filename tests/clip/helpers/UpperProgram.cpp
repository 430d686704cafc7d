// A stand-in for zopGen running an upper-casing macro: takes the clipboard's text, puts it
// back in upper case through the same clipboard layer, and ends while the layer's tool
// keeps serving it.
#include "foundation/StringUtils.h"
#include "platform/Clipboard.h"
#include "platform/Process.h"

int main() {
  // The layer's tool is fed through a pipe, as in zopGen.
  zop::IgnoreBrokenPipe();
  zop::ClipboardRead read = zop::ReadClipboardText();
  if (read.status == zop::ClipboardStatus::Failed)
    return 1;
  zop::MakeUpper(read.text);
  return zop::WriteClipboardText(read.text) ? 1 : 0;
}
