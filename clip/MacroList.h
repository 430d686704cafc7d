// The macro list file "zopClip.txt": a heading line, then one macro a line with its name
// and the path of its MAIN script, each in double quotes.
#pragma once

#include <string>
#include <vector>

namespace zop::clip {

constexpr int kFirstMacroCommand = 33801;
// Macros 33801 to 33850 can be chosen from the macro menu.
constexpr int kMaxMenuMacros = 50;
// The palette slot of a macro that is on no button.
constexpr int kNoPaletteSlot = 33951;

struct MacroRecord {
  int commandId = 0;
  std::u16string name;
  std::u16string macroPath; // relative to the installation folder
  int paletteSlot = kNoPaletteSlot;
  int image = -1; // its own image in the palette's list; -1 when its icon did not load
};

// The fields of a line cut at every double quote as wcstok cuts: a run of quotes is one
// separator, and text before the first quote is a field of its own.
std::vector<std::u16string> SplitAtQuotes(const std::u16string& line);

// One record per non-empty line (lines end at CR, LF or any mix): field 1 the name,
// field 3 the path; command ids 33801 up in line order.
std::vector<MacroRecord> SplitQuotedFields(const std::u16string& text);

// The macros of a list file's text: the heading line dropped, command ids from 33801,
// every macro on no button.
std::vector<MacroRecord> ParseMacroList(const std::u16string& text);

} // namespace zop::clip
