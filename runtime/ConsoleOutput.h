// Everything zopGen shows on standard output: coloured console text, or, under the
// editor or the visualizer, one message record per text in UTF-16LE.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zop {

enum MessageRecordKind : int {
  kRecordInputPrompt = 0,
  kRecordError = 1,
  kRecordWarning = 2,
  kRecordPlainText = 3,
  kRecordProgressStart = 4,
  kRecordProgressEnd = 5,
};

// One text of zopGen as the editor receives it.
struct MessageRecord {
  std::int32_t kind = 0;
  std::uint32_t textColour = 0; // RGB 0x00BBGGRR
  std::int32_t reserved = 0;
  std::int32_t messageId = 0;
  std::u16string messageSymbol;
  std::u16string helpPage;
  std::u16string sourceFile1;
  std::int32_t line1 = 0;
  std::int32_t column1 = 0;
  std::u16string sourceFile2;
  std::int32_t line2 = 0;
  std::int32_t column2 = 0;
};

// Record markers, shared with the editor's reader.
inline constexpr char16_t szMessageBegin[] = u"{32E9F395-0C38-4D07-BEC8-A83188D521E5}";
inline constexpr char16_t szMessageEnd[] = u"{1203C036-2A94-4AC5-9C46-341ABF1D3904}";
inline constexpr char16_t szEmptySourceFile1[] = u"{06EE4B38-6246-4278-9FEF-EEE09BAF4AEE}";
inline constexpr char16_t szEmptySourceFile2[] = u"{5CF7C67C-FA04-4BCF-BB2F-883E80379108}";

// Console colours (Windows console attributes).
enum ConsoleColour : int {
  kColourWhite = 15,
  kColourLightRed = 12,
  kColourYellow = 14,
  kColourLightGreen = 10,
  kColourLightCyan = 11,
};

inline constexpr int kNoCommandKind = -1;
inline constexpr int kCommandUserOutput = 55;

// The text as a terminal may show it: every C0 and C1 control character except tab, CR
// and LF becomes "\x" and two upper-case hex digits, so that text from input files
// cannot drive the terminal.
std::u16string ShowControlCharacters(std::u16string_view text);

// Chooses record or console output once, after the parent program is known: sets the
// output state (recordMode, terminal) and the standard-output encoding. The functions
// below encode as TheOutputState().recordMode says.
void SetConsoleOutputMode(bool recordMode);

// Writes length units of text in a colour; record may be null (a plain text). An empty
// text writes nothing.
void WriteConsoleColored(const char16_t* text, std::size_t length, int colour,
                         const MessageRecord* record, int commandKind);
inline void WriteConsoleColored(const std::u16string& text, int colour,
                                const MessageRecord* record = nullptr,
                                int commandKind = kNoCommandKind) {
  WriteConsoleColored(text.data(), text.size(), colour, record, commandKind);
}

// Writes the text when it is not empty; the text stays.
void FlushStreamToConsole(const std::u16string& text, int colour, const MessageRecord* record, int commandKind);

// The wire form of a record carrying the text (replaces the content of wire).
void WriteMessageRecord(const char16_t* text, std::size_t length, std::u16string& wire, const MessageRecord& record);

std::uint32_t ConsoleColorToRGB(int colour);

// The progress line of console mode. It starts on the line above the cursor; the text is
// kept up to its first zero character. Each step puts the cursor one column further along
// it, back to its start after its last column. The step index lives for the process.
void StartProgressLine(std::u16string_view text);
void StepProgressCursor();
// Marks the progress line inactive, first moving the cursor back below it.
void EndProgressLine();

// "Warnings: N Errors: M" framed by two lines of 78 '='.
void PrintRunSummary();

// 76 '_' and a line feed, straight to standard output.
void PrintSeparatorLine();

void WriteRepeatedChar(std::u16string& text, char16_t ch, int count);

} // namespace zop
