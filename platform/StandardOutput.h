// Standard output: UTF-8 console text, or UTF-16LE with every line feed as CR LF when a
// parent program reads message records from the pipe.
#pragma once

#include <string_view>

namespace zop {

// Fixed once, after the parent program is known.
void SetStandardOutputMode(bool utf16Records);
bool StandardOutputUsesRecords();

bool StandardOutputIsTerminal();

// Encodes the whole text for the current mode and writes it in one piece. False when
// standard output is gone (EPIPE or another error); the rest of the text is dropped.
bool WriteStandardOutput(std::u16string_view text);
// The same with the encoding given by the caller.
bool WriteStandardOutput(std::u16string_view text, bool utf16Records);

} // namespace zop
