// The command kinds console output tells apart. The console sits below the interpreter,
// which numbers every command (patterns/CommandKind.h) and takes these numbers from here.
#pragma once

namespace zop {

inline constexpr int kNoCommandKind = -1;
// ZOP:GENERATION:USER_OUTPUT: its text ends a progress line and is shown, where plain
// text only steps the line.
inline constexpr int kCommandUserOutput = 55;

} // namespace zop
