// The clipboard: the system's (X11 or Wayland, through the xclip or wl-clipboard tools)
// when there is a display, else a per-user file. ZOP_CLIPBOARD_FILE forces the file.
#pragma once

#include <string>

namespace zop {

// The environment values that choose the back end; empty counts as unset.
struct ClipboardEnvironment {
  std::u16string clipboardFile; // ZOP_CLIPBOARD_FILE
  std::u16string waylandDisplay;
  std::u16string display;
  std::u16string runtimeFolder; // XDG_RUNTIME_DIR
};

enum class ClipboardBackendKind { None, File, Wayland, X11 };

struct ClipboardBackend {
  ClipboardBackendKind kind = ClipboardBackendKind::None;
  std::u16string filePath; // for File
};

// This process's values.
ClipboardEnvironment ReadClipboardEnvironment();
// In order: the forced file, Wayland, X11, the file in the runtime folder; None when
// there is no runtime folder either.
ClipboardBackend ChooseClipboardBackend(const ClipboardEnvironment& environment);

enum class ClipboardStatus {
  Failed, // the clipboard could not be reached
  NoText, // reached, but it holds no text
  Text,
};

struct ClipboardRead {
  ClipboardStatus status = ClipboardStatus::Failed;
  std::u16string text;
};

// The file holds the text as UTF-8 without a byte-order mark; a missing file is no text.
// A tool that runs but finds no text (fails or writes nothing) is no text as well; a tool
// that does not answer within 5 s fails.
ClipboardRead ReadClipboardText(const ClipboardBackend& backend);
ClipboardRead ReadClipboardText();

// The file is replaced whole by a private (0600) one. The tool gets the text on its
// standard input and stays behind as the selection's owner, so the text outlives this
// process.
bool WriteClipboardText(const ClipboardBackend& backend, const std::u16string& text);
bool WriteClipboardText(const std::u16string& text);

} // namespace zop
