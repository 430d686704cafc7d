#include "foundation/FileFacts.h"

#include "platform/FileSystem.h"

namespace zop {

std::int64_t GetFileSizeOf(const std::wstring& path) { return StatPath(path).size; }

FileAccessInfo QueryFileAccess(const std::wstring& path) {
  FileAccessInfo info;
  FileFacts facts = StatPath(path);
  info.exists = facts.exists;
  info.readable = facts.exists && facts.isReadable;
  info.writable = facts.exists && facts.isWritable;
  info.readableAndWritable = info.readable && info.writable;
  info.hasInvalidCharacter = FindInvalidNameCharacter(path, info.invalidCharacter);
  return info;
}

bool FindInvalidNameCharacter(const std::wstring& path, wchar_t& character) {
  static constexpr wchar_t kInvalid[] = {L':', L'*', L'?', L'"', L'<', L'>'};
  character = 0;
  // The drive's colon never counts.
  std::size_t start = path.size() >= 2 && path[1] == L':' ? 2 : 0;
  while (start < path.size()) {
    std::size_t end = path.find_first_of(L"/\\", start);
    if (end == std::wstring::npos)
      end = path.size();
    std::wstring_view component(path.data() + start, end - start);
    for (wchar_t c : kInvalid) {
      character = c;
      if (component.find(c) != std::wstring_view::npos)
        return true;
    }
    start = end + 1;
  }
  return false;
}

bool PathExists(const std::wstring& path, bool& isFolder) {
  FileFacts facts = StatPath(path);
  isFolder = facts.isFolder;
  return facts.exists;
}

bool GetExecutablePath(std::wstring& path) { return GetOwnExecutablePath(path); }

} // namespace zop
