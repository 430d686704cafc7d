// Replacing text and making script names.
#pragma once

#include <string>

namespace zop {

// Every occurrence of search, left to right and not overlapping, replaced; the text comes
// back unchanged when it or search is empty or search equals replacement.
std::u16string ReplaceAllText(const std::u16string& text, const std::u16string& search,
                              const std::u16string& replacement);

// A name zopGen accepts for a script: every unit that is not '_', an ASCII letter or digit,
// and a leading digit, becomes '_'. "" stays "".
std::u16string MakeIdentifier(const std::u16string& name);

} // namespace zop
