// The file-path built-ins (ZOP:FILE:...): pure text functions on a path with the Windows
// rules (a drive is a letter and ':', '/' and '\' both separate), handlers of the built-in
// dispatcher (BuiltinCommands.h). No length limit applies.
#pragma once

#include "patterns/BuiltinCall.h"

#include <array>
#include <string>
#include <vector>

namespace zop {

// FILE_UNIX, FILE_DOS, FILE_ROOT, FILE_PATH, FILE_PATH_SUBDIR, FILE_SUBDIR, FILE_NAME,
// FILE_EXT, FILE_NAME_EXT, FILE_DRIVE and FILE_REL_PATH, by the call's kind. An empty
// path fails without a message.
bool TakePathPart(const BuiltinCall& call, BuiltinResult& result);

// The path operands of a file-path built-in of kind: one path, two for FILE_REL_PATH.
// False after reporting a count or kind it does not take, and without a report when a
// path is empty.
bool EvaluatePathOperands(const PatternElement& element, CommandKind kind, const std::vector<PatternOperand>& operands,
                          ExecutionContext& run, std::array<std::u16string, 2>& paths);

// The part of path that kind names (every kind but FILE_REL_PATH).
std::u16string GetFilePathPart(CommandKind kind, const std::u16string& path);

// target as seen from base, in forward-slash form: "." for the same path (ignoring case),
// "./" or a "../" for each base folder left after the common ones, then target's folders
// each with '/' and its file name. A last base component with a '.' is a file name and
// does not count. Without a common component: target itself.
std::u16string MakeRelativePath(const std::u16string& base, const std::u16string& target);

} // namespace zop
