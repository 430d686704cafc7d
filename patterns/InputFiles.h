// Finding and reading the files that commands name: a search path resolved to its one
// file, a file read into a stream.
#pragma once

#include <string>

namespace zop {

class CVariable;
class CVREntity;

// The one existing file a ';'-separated search path names; "" after reporting.
std::u16string FindFileInSearchPath(CVREntity& entity, const std::u16string& searchPath);

// The text of the file at path as the value of stream.
bool ReadFileIntoStream(CVREntity& entity, CVariable& stream, const std::u16string& path);

// Whether a file exists at one of the ';'-separated paths.
bool AnyPathExists(const std::u16string& paths);

} // namespace zop
