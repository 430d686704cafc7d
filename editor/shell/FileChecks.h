// File-system calls of zopEdit that show nothing: a path in '\' form is turned into '/'
// form first.
#pragma once

#include <string>

namespace zop {

// True when the file system reports status for path.
bool FileExists(const std::u16string& path);

// True when the file existed and is deleted now; false when it did not exist or could not
// be deleted (a folder is never deleted).
bool RemoveFile(const std::u16string& path);

} // namespace zop
