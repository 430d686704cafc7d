// Everything zopGen shows on standard output: coloured console text, or, under the
// editor or the visualizer, one message record per text in UTF-16LE.
#pragma once

#include "foundation/MessageRecord.h"
#include "runtime/ConsoleCommandKind.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zop {

// Console colours (Windows console attributes).
enum ConsoleColour : int {
  kColourWhite = 15,
  kColourLightRed = 12,
  kColourYellow = 14,
  kColourLightGreen = 10,
  kColourLightCyan = 11,
  kColourLightMagenta = 13,
};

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

// A text as it stands, straight to standard output: no colour, no record fields.
void PrintPlainText(std::u16string_view text);

// 76 '_' and a line feed, straight to standard output.
void PrintSeparatorLine();

void WriteRepeatedChar(std::u16string& text, char16_t ch, int count);

} // namespace zop
