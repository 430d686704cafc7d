#include "editor/shell/ContextMenuManager.h"

namespace zop {

std::optional<int> CContextMenuManager::MenuResource(const std::u16string& name) const {
  const auto found = menus_.find(name);
  if (found == menus_.end())
    return std::nullopt;
  return found->second;
}

} // namespace zop
