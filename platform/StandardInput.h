// The one reader of standard input. The overwrite prompts take single keys and the user
// input built-in whole lines from it; nothing is read ahead of what a caller takes, so
// neither loses the other's bytes.
#pragma once

#include <functional>
#include <string>

namespace zop {

// One byte from standard input; -1 at its end or once stop says so (asked every
// pollMilliseconds). A terminal gives keys without echo or line editing, and its mode
// comes back afterwards, also when a signal ends the wait.
int ReadKeyFromStandardInput(const std::function<bool()>& stop, int pollMilliseconds);

struct StandardInputLine {
  std::string bytes;    // without the line feed
  bool ended = false;   // the input ended before a line feed
  bool stopped = false; // stop said so; bytes holds what came before
};

// The bytes up to the first line feed, which is taken but not kept. A terminal reads in
// its normal line mode, with echo and editing. Stop is asked every pollMilliseconds while
// no byte comes. The cost is linear in the line's length.
StandardInputLine ReadLineFromStandardInput(const std::function<bool()>& stop, int pollMilliseconds);

} // namespace zop
