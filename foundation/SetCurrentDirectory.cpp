#include "foundation/SetCurrentDirectory.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <unistd.h>

namespace zop {

CSetCurrentDirectory::CSetCurrentDirectory(const std::u16string& folder) {
  std::string buffer(512, '\0');
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) {
      buffer.clear();
      break;
    }
    buffer.resize(buffer.size() * 2);
  }
  m_savedFolder = buffer.c_str();
  (void)::chdir(ToNativePath(folder).c_str());
}

CSetCurrentDirectory::~CSetCurrentDirectory() {
  if (!m_savedFolder.empty())
    (void)::chdir(m_savedFolder.c_str());
}

} // namespace zop
