// The macro groups: the macro list files of the program's folder. Only "zopClip.txt"
// qualifies, so there is one group at most; no menu offers the groups.
#pragma once

#include <string>
#include <vector>

namespace zop::clip {

constexpr int kFirstGroupCommand = 33601;
constexpr int kLastGroupCommand = 33650;
constexpr char16_t kMacroListFileName[] = u"zopClip.txt";

struct MacroGroup {
  int commandId = 0;
  std::u16string name;   // the list file's name
  std::u16string folder; // where it is
};

// The plain files of folder whose extension is exactly extension and whose name is
// exactly "zopClip.txt", both compared with their case; false when there is none.
bool FindGroupFiles(const std::u16string& folder, const std::u16string& extension,
                    std::vector<std::u16string>& names);

// One group per file found, command ids from 33601.
std::vector<MacroGroup> BuildGroupList(const std::u16string& folder, const std::vector<std::u16string>& names);

} // namespace zop::clip
