// An arguments text split into separate arguments the way a Windows program's C runtime
// splits its command line, so that a started program gets what the script's author meant
// without a shell ever reading the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zop {

// Blanks and tabs outside quotes separate arguments. '"' starts or ends quoting, and
// inside quotes "" gives one '"'. 2k backslashes before a '"' give k backslashes and the
// quote acts; 2k+1 give k and a literal '"'; other backslashes are literal. An empty
// text gives no argument, "" one empty argument.
std::vector<std::u16string> SplitWindowsArguments(std::u16string_view text);

// The value between two '"' so that SplitWindowsArguments gives it back unchanged: '\"'
// for a quote, and the backslashes before a quote or before the closing quote doubled.
// A value without these characters is only enclosed.
std::u16string QuoteWindowsArgument(std::u16string_view value);

} // namespace zop
