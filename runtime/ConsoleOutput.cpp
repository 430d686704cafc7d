#include "runtime/ConsoleOutput.h"

#include "foundation/Text16.h"
#include "platform/StandardOutput.h"
#include "runtime/RunState.h"

#include <mutex>

namespace zop {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Console attribute 0..15 as ANSI SGR foreground.
constexpr int kSgrOfAttribute[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                                     90, 94, 92, 96, 91, 95, 93, 97};

constexpr char16_t kEscape = u'\x1b';

// Encoded as the output state's mode says.
void Emit(std::u16string_view text) { WriteStandardOutput(text, TheOutputState().recordMode); }

// The text in its colour on a terminal, its control characters made visible; as it
// stands anywhere else.
void WriteInColour(std::u16string_view text, int colour) {
  if (text.empty())
    return;
  if (!TheOutputState().terminal) {
    Emit(text);
    return;
  }
  const std::u16string shown = ShowControlCharacters(text);
  if (colour < 0 || colour > 15) {
    Emit(shown);
    return;
  }
  std::u16string coloured;
  coloured.reserve(shown.size() + 12);
  coloured += kEscape;
  coloured += u'[';
  coloured += ToText(kSgrOfAttribute[colour]);
  coloured += u'm';
  coloured += shown;
  coloured += kEscape;
  coloured += u"[0m";
  Emit(coloured);
}

// Puts the cursor back on the line below the progress text, where the text that started
// it left it, so that what follows does not overwrite the progress text.
void LeaveProgressRow() {
  OutputState& out = TheOutputState();
  if (out.progressActive && out.terminal && !out.cursorBelowProgress) {
    Emit(u"\n");
    out.cursorBelowProgress = true;
  }
}

} // namespace

std::u16string ShowControlCharacters(std::u16string_view text) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string shown;
  shown.reserve(text.size());
  for (char16_t c : text) {
    const unsigned unit = static_cast<unsigned>(c) & 0xFFFF;
    const bool control = unit < 0x20 || (unit >= 0x80 && unit <= 0x9F);
    if (!control || c == u'\t' || c == u'\r' || c == u'\n') {
      shown += c;
      continue;
    }
    shown += u"\\x";
    shown += kHex[unit >> 4];
    shown += kHex[unit & 0x0F];
  }
  return shown;
}

void SetConsoleOutputMode(bool recordMode) {
  Lock lock(MessageLock());
  SetStandardOutputMode(recordMode);
  OutputState& out = TheOutputState();
  out.recordMode = recordMode;
  out.terminal = !recordMode && StandardOutputIsTerminal();
}

void WriteConsoleColored(const char16_t* text, std::size_t length, int colour,
                         const MessageRecord* record, int commandKind) {
  if (length == 0)
    return;
  Lock lock(MessageLock());
  OutputState& out = TheOutputState();

  if (out.recordMode) {
    MessageRecord sent = record ? *record : MessageRecord{};
    if (!record)
      sent.kind = kRecordPlainText;
    sent.textColour = ConsoleColorToRGB(colour);
    sent.reserved = 0;
    std::u16string wire;
    WriteMessageRecord(text, length, wire, sent);
    if (!wire.empty())
      Emit(wire);
    return;
  }

  const std::u16string_view body(text, length);
  const int kind = record ? record->kind : kRecordPlainText;
  bool written = false;
  if (kind == kRecordProgressStart) {
    LeaveProgressRow();
    WriteInColour(u"\n" + std::u16string(body) + u"\n", colour);
    StartProgressLine(body);
    written = true;
  } else if (kind == kRecordProgressEnd) {
    EndProgressLine();
    WriteInColour(u"\n" + std::u16string(body) + u"\n", colour);
    written = true;
  }

  if (kind == kRecordInputPrompt || kind == kRecordError || kind == kRecordWarning ||
      commandKind == kCommandUserOutput) {
    EndProgressLine();
    if (!written)
      WriteInColour(body, colour);
  } else if (out.progressActive) {
    StepProgressCursor(); // the text itself is swallowed
  } else if (!written) {
    WriteInColour(body, colour);
  }
}

void FlushStreamToConsole(const std::u16string& text, int colour, const MessageRecord* record, int commandKind) {
  if (!text.empty())
    WriteConsoleColored(text.data(), text.size(), colour, record, commandKind);
}

std::uint32_t ConsoleColorToRGB(int colour) {
  switch (colour) {
  case 0:
    return 0x000000;
  case 9:
    return 0xFF0000;
  case 10:
    return 0x00FF00;
  case 11:
    return 0xFFFF00;
  case 12:
    return 0x0000FF;
  case 13:
    return 0xFF00FF;
  case 14:
    return 0x00FFFF;
  case 15:
    return 0xFFFFFF;
  default:
    return 0x0000FF;
  }
}

void StartProgressLine(std::u16string_view text) {
  Lock lock(MessageLock());
  OutputState& out = TheOutputState();
  out.progressText = std::u16string(text.substr(0, text.find(u'\0')));
  out.progressActive = true;
  out.cursorBelowProgress = true;
}

void StepProgressCursor() {
  Lock lock(MessageLock());
  OutputState& out = TheOutputState();
  if (out.progressStep < 0 ||
      static_cast<std::size_t>(out.progressStep) >= out.progressText.size())
    out.progressStep = 0;
  const int column = out.progressStep++;
  if (!out.terminal)
    return;
  std::u16string moves;
  if (out.cursorBelowProgress) {
    moves += kEscape;
    moves += u"[A";
    out.cursorBelowProgress = false;
  }
  moves += u'\r';
  if (column > 0) {
    moves += kEscape;
    moves += u'[' + ToText(column) + u'C';
  }
  Emit(moves);
}

void EndProgressLine() {
  Lock lock(MessageLock());
  LeaveProgressRow();
  TheOutputState().progressActive = false;
}

void PrintRunSummary() {
  Lock lock(MessageLock());
  const MessageState& messages = TheMessageState();
  std::u16string line = u"Warnings: " + ToText(messages.WarningCount) + u" Errors: " +
                      ToText(messages.ErrorCount);
  if (line.size() < 78)
    line.resize(78, u' ');
  const std::u16string frame(78, u'=');
  const std::u16string summary = frame + u"\n" + line + u"\n" + frame + u"\n";
  MessageRecord record;
  record.kind = kRecordPlainText;
  WriteConsoleColored(summary, kColourYellow, &record);
}

void PrintPlainText(std::u16string_view text) {
  Lock lock(MessageLock());
  Emit(text);
}

void PrintSeparatorLine() { PrintPlainText(std::u16string(76, u'_') + u"\n"); }

void WriteRepeatedChar(std::u16string& text, char16_t ch, int count) {
  if (count > 0)
    text.append(static_cast<std::size_t>(count), ch);
}

} // namespace zop
