// The project tree as the shell reaches it: marks, file items and opening a file.
#pragma once

#include "editor/shell/DisplayedDocument.h"
#include "editor/shell/NodeKind.h"

#include <QIcon>

#include <functional>
#include <string>

namespace zop {

// A project-tree item's data; item type 3 is a file.
struct WorkspaceFileItem {
  int itemType = 0;
  NodeKind kind = NodeKind::Other;
  std::u16string name;
  std::u16string path;     // relative or absolute folder
  std::u16string fullPath; // written by the main frame
  bool missing = false;
};

inline constexpr int kFileItemType = 3;
// The tree's marks of a file shown in an editor group.
inline constexpr int kMarkActiveGroupFile = 10;
inline constexpr int kMarkOtherGroupFile = 11;

class WorkspaceTree : public ItemMarkClearer {
public:
  // Shows the item of path with the missing-file image.
  virtual void MarkFileMissing(const std::u16string& path) = 0;
  // Mode 2 marks path's item as the active group's file (mark 10), mode 1 as the other's
  // (mark 11); the item that held the mark loses it.
  virtual void MarkGroupFile(const std::u16string& path, int mode) = 0;
  // Opens or activates the file's document at line (-1 only opens it).
  virtual void OpenFileAtLine(const std::u16string& path, int line) = 0;
  // The icon of a kind's group (MAIN to OUTPUT); null when the tree has none.
  virtual QIcon GetGroupIcon(NodeKind kind) const = 0;
  // Whether the tree has a root item.
  virtual bool HasRootItem() const = 0;
  // Deletes every item, the root included.
  virtual void DeleteAllItems() = 0;
  // Takes the item tooltip away.
  virtual void RemoveToolTip() = 0;
  // Visits every item from the root, depth first; when visit returns true the item
  // changed and gets the image that suits it again.
  virtual void VisitItems(const std::function<bool(WorkspaceFileItem&)>& visit) = 0;
};

} // namespace zop
