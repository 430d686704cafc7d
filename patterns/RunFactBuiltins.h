// The built-ins that tell a script about its run: its arguments, the time since the last
// look and the installation folder; and the clipboard's text. Handlers of the built-in
// dispatcher (BuiltinCommands.h).
#pragma once

#include "patterns/BuiltinCall.h"

#include <cstdint>
#include <string>

namespace zop {

class CPatternSchema;
class CRunningBody;

// ARGUMENT:VALUE(n): 0 the program, 1 the main script, from 2 on the further arguments;
// "" beyond the last and for a negative n.
bool WriteArgumentValue(const BuiltinCall& call, BuiltinResult& result);
// DURATION: the time since the run started or since the previous call, as FormatDuration.
bool WriteDuration(const BuiltinCall& call, BuiltinResult& result);
// ZOP_INSTALL_DIR: see ReadInstallFolder.
bool WriteInstallFolder(const BuiltinCall& call, BuiltinResult& result);

// GET_TEXT: the clipboard's text; "" when it holds none. A clipboard out of reach fails
// the command with a message that says what is missing and why.
bool GetClipboardText(const BuiltinCall& call, BuiltinResult& result);
// SET_TEXT(text): puts the text on the clipboard; fails like GET_TEXT.
bool SetClipboardText(const BuiltinCall& call, BuiltinResult& result);

// "hh:mm:ss" with every digit of the hours (at least two); a negative time counts as 0.
std::u16string FormatDuration(std::int64_t seconds);

// The value of ZOP_INSTALL_DIR with forward slashes. False after reporting
// ERR_EXEC_ENVIRON_VAR_1 when it is not set, or when it is empty and emptyIsUnset (a
// folder below it is wanted, which "" cannot give).
bool ReadInstallFolder(CRunningBody& body, std::u16string& folder, bool emptyIsUnset = false);

} // namespace zop
