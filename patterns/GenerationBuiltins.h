// The built-ins that report facts of the generation run, switch tracing, and the line
// marks: handlers of the built-in dispatcher (BuiltinCommands.h).
#pragma once

#include "patterns/BuiltinCall.h"

#include <string>

namespace zop {

// ZOP:GENERATION:VERSION_NUMBER and BUILD_NUMBER (fixed texts in the regression mode).
bool WriteVersionNumber(const BuiltinCall& call, BuiltinResult& result);
bool WriteBuildNumber(const BuiltinCall& call, BuiltinResult& result);
// DATE and TIME of the local clock; both empty when it cannot be read.
bool WriteDateOrTime(const BuiltinCall& call, BuiltinResult& result);
// A fresh GUID; in the regression mode a fixed prefix and the run's counter.
bool WriteGuid(const BuiltinCall& call, BuiltinResult& result);
// TRACE_ON and TRACE_OFF.
bool SwitchTracing(const BuiltinCall& call, BuiltinResult& result);
// The line marks: an escape's character, a line end, a continued line.
bool WriteCharacterOfCode(const BuiltinCall& call, BuiltinResult& result);
bool WriteNewline(const BuiltinCall& call, BuiltinResult& result);
bool WriteContinueLine(const BuiltinCall& call, BuiltinResult& result);

// The character of an escape's decimal code: leading blanks, then digits up to the first
// other character; 0 without any.
char16_t CharacterOfCode(const std::u16string& text);

} // namespace zop
