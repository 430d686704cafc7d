// The user input and output built-ins: handlers of the built-in dispatcher
// (BuiltinCommands.h). The question and the text go to the console, or as records to the
// editor; the answer always comes from standard input.
#pragma once

#include "patterns/BuiltinCall.h"

#include <string>
#include <string_view>

namespace zop {

// USER_INPUT(prompt): shows an empty line and the prompt, then yields the next line of
// standard input. At the end of input the characters read so far are the answer; with
// none the run says that an empty answer is taken.
bool AskUserInput(const BuiltinCall& call, BuiltinResult& result);
// USER_OUTPUT(text): shows the text alone; yields nothing.
bool ShowUserOutput(const BuiltinCall& call, BuiltinResult& result);

// An answer line's bytes as text: decoded from UTF-8, every control character (U+0000 to
// U+001F, U+007F to U+009F) dropped.
std::u16string DecodeAnswerLine(std::string_view bytes);

} // namespace zop
