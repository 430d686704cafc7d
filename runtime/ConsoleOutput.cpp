#include "runtime/ConsoleOutput.h"

#include "platform/StandardOutput.h"
#include "runtime/RunState.h"

#include <mutex>

namespace zop {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Console attribute 0..15 as ANSI SGR foreground.
constexpr int kSgrOfAttribute[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                                     90, 94, 92, 96, 91, 95, 93, 97};

constexpr wchar_t kEscape = L'\x1b';

// Encoded as the output state's mode says.
void Emit(std::wstring_view text) { WriteStandardOutput(text, TheOutputState().recordMode); }

// The text in its colour on a terminal, its control characters made visible; as it
// stands anywhere else.
void WriteInColour(std::wstring_view text, int colour) {
  if (text.empty())
    return;
  if (!TheOutputState().terminal) {
    Emit(text);
    return;
  }
  const std::wstring shown = ShowControlCharacters(text);
  if (colour < 0 || colour > 15) {
    Emit(shown);
    return;
  }
  std::wstring coloured;
  coloured.reserve(shown.size() + 12);
  coloured += kEscape;
  coloured += L'[';
  coloured += std::to_wstring(kSgrOfAttribute[colour]);
  coloured += L'm';
  coloured += shown;
  coloured += kEscape;
  coloured += L"[0m";
  Emit(coloured);
}

// A field line: the placeholder when empty, line breaks turned into blanks.
void AppendField(std::wstring& wire, const std::wstring& value, const wchar_t* placeholder) {
  if (value.empty()) {
    wire += placeholder;
  } else {
    const std::size_t start = wire.size();
    wire += value;
    for (std::size_t i = start; i < wire.size(); ++i)
      if (wire[i] == L'\r' || wire[i] == L'\n')
        wire[i] = L' ';
  }
  wire += L'\n';
}

void AppendNumber(std::wstring& wire, long long value) {
  wire += std::to_wstring(value);
  wire += L'\n';
}

// Puts the cursor back on the line below the progress text, where the text that started
// it left it, so that what follows does not overwrite the progress text.
void LeaveProgressRow() {
  OutputState& out = TheOutputState();
  if (out.progressActive && out.terminal && !out.cursorBelowProgress) {
    Emit(L"\n");
    out.cursorBelowProgress = true;
  }
}

} // namespace

std::wstring ShowControlCharacters(std::wstring_view text) {
  static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
  std::wstring shown;
  shown.reserve(text.size());
  for (wchar_t c : text) {
    const unsigned unit = static_cast<unsigned>(c) & 0xFFFF;
    const bool control = unit < 0x20 || (unit >= 0x80 && unit <= 0x9F);
    if (!control || c == L'\t' || c == L'\r' || c == L'\n') {
      shown += c;
      continue;
    }
    shown += L"\\x";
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

void WriteMessageRecord(const wchar_t* text, std::size_t length, std::wostringstream& stream,
                        const MessageRecord& record) {
  std::wstring wire;
  wire.reserve(length + 400);
  wire += szMessageBegin;
  wire += L'\n';
  AppendNumber(wire, record.kind);
  AppendNumber(wire, record.textColour);
  AppendNumber(wire, record.reserved);
  AppendNumber(wire, record.messageId);
  AppendField(wire, record.messageSymbol, L"szMessageID");
  AppendField(wire, record.helpPage, L"szMessageHtmID");
  AppendField(wire, record.sourceFile1, szEmptySourceFile1);
  AppendNumber(wire, record.line1);
  AppendNumber(wire, record.column1);
  AppendField(wire, record.sourceFile2, szEmptySourceFile2);
  AppendNumber(wire, record.line2);
  AppendNumber(wire, record.column2);
  AppendNumber(wire, static_cast<long long>(length));
  wire.append(text, length);
  wire += szMessageEnd;
  wire += L'\n';

  stream.str(std::wstring());
  stream.clear();
  stream.width(0);
  stream << wire;
}

void WriteConsoleColored(const wchar_t* text, std::size_t length, int colour,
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
    std::wostringstream stream;
    WriteMessageRecord(text, length, stream, sent);
    const std::wstring wire = stream.str();
    if (!wire.empty())
      Emit(wire);
    return;
  }

  const std::wstring_view body(text, length);
  const int kind = record ? record->kind : kRecordPlainText;
  bool written = false;
  if (kind == kRecordProgressStart) {
    LeaveProgressRow();
    WriteInColour(L"\n" + std::wstring(body) + L"\n", colour);
    StartProgressLine(body);
    written = true;
  } else if (kind == kRecordProgressEnd) {
    EndProgressLine();
    WriteInColour(L"\n" + std::wstring(body) + L"\n", colour);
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

void FlushStreamToConsole(const std::wostringstream& stream, int colour,
                          const MessageRecord* record, int commandKind) {
  const std::wstring content = stream.str();
  if (!content.empty())
    WriteConsoleColored(content.data(), content.size(), colour, record, commandKind);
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

void StartProgressLine(std::wstring_view text) {
  Lock lock(MessageLock());
  OutputState& out = TheOutputState();
  out.progressText = std::wstring(text.substr(0, text.find(L'\0')));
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
  std::wstring moves;
  if (out.cursorBelowProgress) {
    moves += kEscape;
    moves += L"[A";
    out.cursorBelowProgress = false;
  }
  moves += L'\r';
  if (column > 0) {
    moves += kEscape;
    moves += L'[' + std::to_wstring(column) + L'C';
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
  std::wstring line = L"Warnings: " + std::to_wstring(messages.WarningCount) + L" Errors: " +
                      std::to_wstring(messages.ErrorCount);
  if (line.size() < 78)
    line.resize(78, L' ');
  const std::wstring frame(78, L'=');
  const std::wstring summary = frame + L"\n" + line + L"\n" + frame + L"\n";
  MessageRecord record;
  record.kind = kRecordPlainText;
  WriteConsoleColored(summary, kColourYellow, &record);
}

void PrintSeparatorLine() {
  Lock lock(MessageLock());
  Emit(std::wstring(76, L'_') + L"\n");
}

void WriteRepeatedChar(std::wostringstream& stream, wchar_t ch, int count) {
  if (count > 0)
    stream << std::wstring(static_cast<std::size_t>(count), ch);
}

} // namespace zop
