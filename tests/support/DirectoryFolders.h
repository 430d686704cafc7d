// Gives a directory variable its folders as SET_PATH does, without a running schema: a
// qualified name finds a parent without entries, so only absolute folders count there.
#pragma once

#include "variables/DirectoryVariable.h"

#include <string>
#include <vector>

namespace zop {

[[nodiscard]] inline bool SetDirectoryFolders(CVariable& variable, const std::u16string& path) {
  auto* directory = dynamic_cast<CVariableZOPDirectory*>(&variable);
  if (!directory)
    return false;
  directory->SetFolderPath(path);
  static const std::vector<std::u16string> kNoEntries;
  return directory->ResolveFolders([](const std::u16string&) { return &kNoEntries; });
}

} // namespace zop
