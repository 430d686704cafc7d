// The built-in commands behind one dispatcher table. Each family of built-ins lives in
// a file pair of its own (GenerationBuiltins, StreamBuiltins, DirectoryBuiltins,
// ListBuiltins, PathBuiltins) and hands the table its handlers (BuiltinCall.h); the
// executor only calls ExecuteBuiltinCommand.
#pragma once

#include "patterns/BuiltinCall.h"
#include "patterns/CommandKind.h"

#include <string>
#include <string_view>

namespace zop {

// Whether kind is a built-in or a line mark, which the dispatcher takes.
bool IsBuiltinCommandKind(CommandKind kind);
// The handler of kind; null for a kind without one.
BuiltinHandler FindBuiltinHandler(CommandKind kind);

// Runs the built-in of kind (54 to 107) for element. False without a report for a kind
// outside the built-ins; a built-in without a handler reports
// ERR_EXEC_SCRIPT_MACRO_9 ("Missing further implementation").
bool ExecuteBuiltinCommand(const PatternElement& element, CommandKind kind, BuiltinResult& result,
                           ExecutionContext& run);
bool ExecuteBuiltinCommand(const BuiltinCall& call, BuiltinResult& result);

} // namespace zop
