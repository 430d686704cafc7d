// The palette configuration "zopClip.cfg": one line per palette button in button order,
// the macro path of that button in double quotes, "" for a free one.
#pragma once

#include <string>
#include <vector>

namespace zop::clip {

constexpr int kPaletteButtons = 12;

struct PaletteConfigRead {
  bool ok = false; // false: the file exists but cannot be read
  std::vector<std::u16string> entries;
};

// Lines end at LF (a CR before it is dropped), empty lines are skipped; the entry is the
// first field when the line is cut at double quotes, "" when there is none.
std::vector<std::u16string> ParsePaletteConfig(const std::u16string& text);

// A missing or empty file gives twelve free entries.
PaletteConfigRead ReadPaletteConfig(const std::u16string& path);

// One quoted entry a line, each ended by LF.
std::u16string FormatPaletteConfig(const std::vector<std::u16string>& entries);

// ANSI (UTF-8 when a character does not fit), no byte-order mark, written whole; false
// when it cannot be written, which nobody is told.
bool WritePaletteConfig(const std::u16string& path, const std::vector<std::u16string>& entries);

} // namespace zop::clip
