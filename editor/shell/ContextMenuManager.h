// The context menus that panes show by name, each a menu resource of the language texts.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace zop {

class CContextMenuManager {
public:
  // A name registered again takes the new resource.
  void AddMenu(const std::u16string& name, int menuResource) { menus_[name] = menuResource; }
  // The menu resource of the name; nothing for a name not registered.
  std::optional<int> MenuResource(const std::u16string& name) const;
  std::size_t Count() const { return menus_.size(); }

private:
  std::map<std::u16string, int> menus_;
};

} // namespace zop
