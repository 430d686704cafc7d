// The run log and the statistics file: lines, line limits and byte totals.
//
// Both files hold Latin-1 text, one byte per character ('?' for a character above
// U+00FF), with every line end written as CR LF.
#pragma once

#include "runtime/RunState.h"

#include <cstdint>
#include <string>

namespace zop {

// Opens (replaces) the file and resets its line count; false when it cannot be opened.
bool OpenLogFile(const std::u16string& path);
bool OpenStatFile(const std::u16string& path);

// Appends a text as it stands (the caller supplies its line ends). The 100001st text
// since opening closes the file with a notice.
void WriteLogLine(const std::u16string& text);
void WriteStatLine(const std::u16string& text);

// Whether the run log is open now: it closes itself at its line limit, so a writer that
// builds its lines only for the log asks before each.
bool LogFileOpen();

// The texts written since the file was opened (its header) no longer count towards its
// line limit.
void RestartLogLineCount();
void RestartStatLineCount();

// From the start of a run until the run has opened its log (or decided to keep none), log
// lines wait in memory, so that a message said that early (a wrong environment value)
// still reaches the log. Release writes them after the log's header, or drops them when
// no log is open, and lets later lines go straight through.
void HoldLogLines();
void ReleaseLogLines();

// One statistics line for a whole file read or written, sized from the file itself;
// the byte totals grow whether or not the statistics file is open.
void WriteFileStat(AccessKind kind, const std::u16string& path);

// One statistics line for a clipboard text got or set.
void WriteClipboardStat(AccessKind kind, std::int64_t byteCount);

// Writes the closing separator and closes the log.
void CloseLogFile();

// Writes the separator and the byte totals and closes the statistics file.
void WriteStatTotals();

} // namespace zop
