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
  std::u16string filePath;      // for File
  std::u16string display;       // for Wayland and X11
  std::u16string runtimeFolder; // for Wayland: where a display name's socket is
};

// This process's values.
ClipboardEnvironment ReadClipboardEnvironment();
// In order: the forced file, Wayland, X11, the file in the runtime folder; None when
// there is no runtime folder either.
ClipboardBackend ChooseClipboardBackend(const ClipboardEnvironment& environment);

enum class ClipboardFailure {
  None,
  NoClipboard,        // nothing in the environment names one
  FileNotRead,        // subject: the file; reason: the system's, or what it is when no file or device
  FileNotWritten,     // subject: the file; reason: the system's
  FileRefused,        // not written, for it is no regular file or device; subject: the file; reason: what it is
  ToolNotStarted,     // subject: the tool; reason: the system's
  ToolFailed,         // subject: the tool; reason: how it ended
  ToolSilent,         // subject: the tool, given up after the time limit
  DisplayUnreachable, // subject: the display; place: where it was looked for; reason: the system's
};

struct ClipboardError {
  ClipboardFailure kind = ClipboardFailure::None;
  std::u16string subject;
  std::u16string place;
  std::u16string reason;

  explicit operator bool() const { return kind != ClipboardFailure::None; }
};

enum class ClipboardStatus {
  Failed, // the clipboard could not be reached: see error
  NoText, // reached, but it holds no text
  Text,
};

struct ClipboardRead {
  ClipboardStatus status = ClipboardStatus::Failed;
  std::u16string text;
  ClipboardError error;
};

// The file holds the text as UTF-8 without a byte-order mark; a missing file is no text,
// a device is read as it is, a FIFO, socket or folder is refused (never waited on).
// A tool that finds no text (fails or writes nothing) is no text as well, unless its
// display server cannot be reached; a tool that does not answer within 5 s fails.
ClipboardRead ReadClipboardText(const ClipboardBackend& backend);
ClipboardRead ReadClipboardText();

// The file is replaced whole by a private (0600) one; a symbolic link is followed and
// its target replaced. A device is written in place; a FIFO, socket or folder is
// refused. The tool gets the text on its standard input and stays behind as the
// selection's owner, so the text outlives this process. The error is None on success.
ClipboardError WriteClipboardText(const ClipboardBackend& backend, const std::u16string& text);
ClipboardError WriteClipboardText(const std::u16string& text);

} // namespace zop
