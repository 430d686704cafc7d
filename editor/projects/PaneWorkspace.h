// The project pane and its tree, for now the smallest ones: a pane holding a tree with the
// root "Workspace" whose file items carry their data and marks, and which records what the
// main frame asks of it.
#pragma once

#include "editor/shell/MyPane.h"
#include "editor/shell/WorkspaceTree.h"

#include <QTreeWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zop {

// A project-tree item's data.
struct CWSFileItem : WorkspaceFileItem {};

class CTreeWorkspace final : public QTreeWidget, public WorkspaceTree {
  Q_OBJECT
public:
  explicit CTreeWorkspace(QWidget* parent = nullptr);

  // Deletes all items and inserts the root "Workspace".
  void ResetItems();
  // The root's text (the open project's title), the root made visible.
  void SetRootText(const std::u16string& text);
  std::u16string RootText() const;
  // A file item under the root; it keeps data.
  QTreeWidgetItem* AddFileItem(const CWSFileItem& data);
  CWSFileItem* ItemData(const QTreeWidgetItem* item) const;
  // The mark an item shows (10, 11, 13 or 0).
  int ItemMark(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* FindItem(const std::u16string& path) const;

  void MarkFileMissing(const std::u16string& path) override;
  void MarkGroupFile(const std::u16string& path, int mode) override;
  void ClearItemMarks() override;
  void OpenFileAtLine(const std::u16string& path, int line) override;
  QIcon GetGroupIcon(NodeKind kind) const override;
  bool HasRootItem() const override { return topLevelItemCount() > 0; }
  void DeleteAllItems() override;
  void VisitItems(const std::function<bool(WorkspaceFileItem&)>& visit) override;
  // The image index for an item: its kind's, or the missing-file image.
  int GetItemImage(const CWSFileItem& data) const;
  void BeginContextItem() { ++contextBegins; }
  void EndContextItem() { ++contextEnds; }
  void RemoveToolTip() override { ++toolTipRemovals; }

  // What was asked, in order.
  std::vector<std::u16string> missingCalls;
  std::vector<std::pair<std::u16string, int>> groupMarkCalls;
  std::vector<std::pair<std::u16string, int>> openCalls;
  int clearMarkCalls = 0;
  mutable int groupIconCalls = 0;
  mutable int itemImageCalls = 0;
  int contextBegins = 0;
  int contextEnds = 0;
  int toolTipRemovals = 0;

private:
  void SetItemImage(QTreeWidgetItem* item);

  std::vector<std::unique_ptr<CWSFileItem>> data_;
};

// One call of AddFileToGroup: the command it took the file's kind from (-1: the selected
// node's) and whether the file was to be made from its template.
struct AddFileCall {
  int command = -1;
  bool newFile = false;
  bool operator==(const AddFileCall&) const = default;
};

class CPaneWorkspace final : public CMyPane {
  Q_OBJECT
public:
  explicit CPaneWorkspace(QWidget* parent = nullptr);
  CTreeWorkspace& Tree() { return *tree_; }

  void OpenFileAtLine(const std::u16string& path, int line) { tree_->OpenFileAtLine(path, line); }
  // Adds a file to a group of the project; for now the call is recorded. The command id
  // member goes back to -1.
  void AddFileToGroup(bool newFile);

  int m_nForcedNodeKind = -1;
  int m_nCommandId = -1; // not -1: the command that names the kind of file to add
  std::vector<AddFileCall> addFileCalls;

private:
  CTreeWorkspace* tree_;
};

} // namespace zop
