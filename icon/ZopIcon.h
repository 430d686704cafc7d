// zopIcon: writes one macro icon file from its command line and reports nothing.
#pragma once

#include "icon/TextIcon.h"

#include <string>
#include <vector>

namespace zop {

// The 32- and 64-pixel pictures written to iconPath; false when the file could not be
// written.
bool MakeTextIconFile(const std::u16string& iconPath, IconColour colour, const std::u16string& text);

// arguments by position: the program, the icon path, red, green, blue, the text; missing
// ones count as empty, further ones are ignored. Returns the exit code: 0 in every case.
int RunZopIcon(const std::vector<std::u16string>& arguments);

} // namespace zop
