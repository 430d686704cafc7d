// The directory built-ins: handlers of the built-in dispatcher (BuiltinCommands.h) and
// the operand work they share.
#pragma once

#include "patterns/BuiltinCall.h"

#include <string>
#include <string_view>
#include <vector>

namespace zop {

class CRunningBody;

// d:FILE(name): the path of name in each folder of the directory d.
bool ComposeDirectoryFile(const BuiltinCall& call, BuiltinResult& result);

// ZOP:DIRECTORY:MKDIR(d, path) and d:MKDIR(path): makes the folder, value its full form.
bool MakeDirectoryCommand(const BuiltinCall& call, BuiltinResult& result);
// d:SET_PATH(path): sets the path and resolves the folders anew; value empty.
bool SetDirectoryPath(const BuiltinCall& call, BuiltinResult& result);
// d:FILENAMES(pattern): the full paths of the matching files below each folder, folder
// by folder; value empty.
bool ListDirectoryFileNames(const BuiltinCall& call, BuiltinResult& result);


// Puts prefix in front of a path that starts with '/' or '\'; whether it did.
bool PrefixRootedPath(const std::u16string& prefix, std::u16string& path);

enum class MakeDirectoryResult { Made, InvalidName, NotMade };
// Checks path (ERR_EXEC_SCRIPT_FILE_7 for an invalid character, reported with the typed
// name when the character is in it, else with path) and makes every missing folder of
// path; an existing folder counts as made. A failed creation is left to the caller to
// report.
MakeDirectoryResult MakeDirectory(CRunningBody& body, const std::u16string& path, const std::u16string& typedPath);
// ERR_EXEC_SCRIPT_FILE_6 "Can not create directory" with path in full, forward-slash form.
void ReportDirectoryNotCreated(CRunningBody& body, const std::u16string& path);

// The directory objectName (of kind objectKindName) and the argument of a directory
// built-in of kind. False after reporting a wrong count, kind or directory.
bool CollectDirectoryOperands(CommandKind kind, std::u16string_view objectName, std::u16string_view objectKindName,
                              const std::vector<PatternOperand>& operands, ExecutionContext& run,
                              std::u16string& directoryValue, std::u16string& argument);

// The path of fileName in each folder of a ';'-separated directory value, forward
// slashes, joined with ';'. A relative folder is made full; false when the last such
// attempt failed (reported).
bool ComposeDirectoryFilePaths(const std::u16string& directoryValue, const std::u16string& fileName,
                               std::u16string& paths);

} // namespace zop
