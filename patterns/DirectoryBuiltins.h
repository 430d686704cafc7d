// The directory built-ins: handlers of the built-in dispatcher (BuiltinCommands.h) and
// the operand work they share.
#pragma once

#include "patterns/BuiltinCommands.h"

#include <string>
#include <vector>

namespace zop {

// d:FILE(name): the path of name in each folder of the directory d.
bool ComposeDirectoryFile(const BuiltinCall& call, BuiltinResult& result);

// The directory objectName (of kind objectKindName) and the argument of a directory
// built-in of kind. False after reporting a wrong count, kind or directory.
bool CollectDirectoryOperands(CommandKind kind, const std::u16string& objectName, const std::u16string& objectKindName,
                              const std::vector<PatternOperand>& operands, ExecutionContext& run,
                              std::u16string& directoryValue, std::u16string& argument);

// The path of fileName in each folder of a ';'-separated directory value, forward
// slashes, joined with ';'. A relative folder is made full; false when the last such
// attempt failed (reported).
bool ComposeDirectoryFilePaths(const std::u16string& directoryValue, const std::u16string& fileName,
                               std::u16string& paths);

} // namespace zop
