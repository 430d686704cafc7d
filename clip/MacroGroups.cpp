/*
 * Turns a folder listing into macro groups in two steps: the matching file names are collected
 * first, then numbered as commands.
 */
#include "clip/MacroGroups.h"

#include "clip/ClipPaths.h"
#include "platform/FileSystem.h"

namespace zop::clip {

bool FindGroupFiles(const std::u16string& folder, const std::u16string& extension,
                    std::vector<std::u16string>& names) {
  // Emptied before the listing, so a folder that cannot be read leaves no old names behind.
  names.clear();
  std::vector<FolderEntry> entries;
  if (!ListFolder(FileCallPath(folder), entries))
    return false;
  for (const FolderEntry& entry : entries)
    if (entry.isFile && GetExtensionOfPath(entry.name) == extension && entry.name == kMacroListFileName)
      names.push_back(entry.name);
  return !names.empty();
}

std::vector<MacroGroup> BuildGroupList(const std::u16string& folder, const std::vector<std::u16string>& names) {
  std::vector<MacroGroup> groups;
  // The id follows the list's length before the insertion, so the first group gets 33601.
  for (const std::u16string& name : names)
    groups.push_back({kFirstGroupCommand + static_cast<int>(groups.size()), name, folder});
  return groups;
}

} // namespace zop::clip
