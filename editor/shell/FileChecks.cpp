#include "editor/shell/FileChecks.h"

#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

namespace zop {

bool FileExists(const std::u16string& path) {
  struct stat facts {};
  return ::stat(ToNativePath(path).c_str(), &facts) == 0;
}

bool RemoveFile(const std::u16string& path) { return ::unlink(ToNativePath(path).c_str()) == 0; }

} // namespace zop
