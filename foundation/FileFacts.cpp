#include "foundation/FileFacts.h"

#include "platform/FileSystem.h"

#include <cerrno>

namespace zop {

std::int64_t GetFileSizeOf(const std::u16string& path) { return StatPath(path).size; }

FileAccessInfo QueryFileAccess(const std::u16string& path) {
  FileAccessInfo info;
  FileFacts facts = StatPath(path);
  info.exists = facts.exists;
  info.refused = !facts.exists && facts.error != ENOENT && facts.error != ENOTDIR;
  info.readable = facts.exists && facts.isReadable;
  info.writable = facts.exists && facts.isWritable;
  info.readableAndWritable = info.readable && info.writable;
  info.hasInvalidCharacter = FindInvalidNameCharacter(path, info.invalidCharacter);
  return info;
}

bool FindInvalidNameCharacter(const std::u16string& path, char16_t& character) {
  static constexpr char16_t kInvalid[] = {u':', u'*', u'?', u'"', u'<', u'>'};
  character = 0;
  // The drive's colon never counts.
  std::size_t start = path.size() >= 2 && path[1] == u':' ? 2 : 0;
  while (start < path.size()) {
    std::size_t end = path.find_first_of(u"/\\", start);
    if (end == std::u16string::npos)
      end = path.size();
    std::u16string_view component(path.data() + start, end - start);
    for (char16_t c : kInvalid) {
      character = c;
      if (component.find(c) != std::u16string_view::npos)
        return true;
    }
    start = end + 1;
  }
  return false;
}

bool IsSpecialFile(const std::u16string& path) {
  const FileFacts facts = StatPath(path);
  return facts.exists && !facts.isFolder && !facts.isRegular;
}

bool PathExists(const std::u16string& path, bool& isFolder) {
  FileFacts facts = StatPath(path);
  isFolder = facts.isFolder;
  return facts.exists;
}

bool GetExecutablePath(std::u16string& path) { return GetOwnExecutablePath(path); }

} // namespace zop
