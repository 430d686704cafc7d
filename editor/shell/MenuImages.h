// Which image each item of a popup menu shows: many items borrow the image of another
// command, so that every menu shows a meaningful icon. The rules see only the commands
// of an item and of its subitems; the frame puts the images on its actions.
#pragma once

#include <string>
#include <vector>

class QIcon;
class QMenu;

namespace zop {

// An item of a popup as the rules see it: command 0 is a separator, -1 a submenu holder.
struct MenuItemShape {
  int command = 0;
  std::vector<MenuItemShape> items;
};

enum class MenuImageKind { Unchanged, Command, Program };

// What an item shows: the image of command, zopEdit's own icon, or what it had.
struct MenuImage {
  MenuImageKind kind = MenuImageKind::Unchanged;
  int command = 0;
  bool operator==(const MenuImage&) const = default;
};

// The images of a popup's items, in order. Once an item holds the recent files (57616)
// the later items keep theirs.
std::vector<MenuImage> PopupMenuImages(const std::vector<MenuItemShape>& items);

// The project tree's "add file" commands (33049, 32995): a popup holding one marks the
// tree's item under the menu while it is open.
bool MarksContextItem(int command);

// Puts the images of the rules on the items of menu; a submenu's items get their own
// images when it opens. An item's command is its data, else its object name.
void ApplyPopupImages(QMenu& menu);

// The small icon of a file's kind; the file need not exist.
QIcon FileKindIcon(const std::u16string& path);

} // namespace zop
