#include "editor/projects/PaneWorkspace.h"

#include "editor/shell/PathUtilities.h"

namespace zop {

namespace {

constexpr int kDataRole = Qt::UserRole;
constexpr int kMarkRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kMissingImage = 30;

} // namespace

CTreeWorkspace::CTreeWorkspace(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  ResetItems();
}

void CTreeWorkspace::ResetItems() {
  clear();
  data_.clear();
  auto* root = new QTreeWidgetItem(this, {QStringLiteral("Workspace")});
  root->setExpanded(true);
}

void CTreeWorkspace::DeleteAllItems() {
  clear();
  data_.clear();
}

void CTreeWorkspace::SetRootText(const std::u16string& text) {
  if (QTreeWidgetItem* root = topLevelItem(0)) {
    root->setText(0, QString::fromStdU16String(text));
    scrollToItem(root);
  }
}

std::u16string CTreeWorkspace::RootText() const {
  const QTreeWidgetItem* root = topLevelItem(0);
  return root ? root->text(0).toStdU16String() : u"";
}

QTreeWidgetItem* CTreeWorkspace::AddFileItem(const CWSFileItem& data) {
  data_.push_back(std::make_unique<CWSFileItem>(data));
  auto* item = new QTreeWidgetItem(topLevelItem(0), {QString::fromStdU16String(data.name)});
  item->setData(0, kDataRole, static_cast<qulonglong>(data_.size() - 1));
  SetItemImage(item);
  return item;
}

CWSFileItem* CTreeWorkspace::ItemData(const QTreeWidgetItem* item) const {
  if (!item || !item->data(0, kDataRole).isValid())
    return nullptr;
  const auto index = item->data(0, kDataRole).toULongLong();
  return index < data_.size() ? data_[index].get() : nullptr;
}

int CTreeWorkspace::ItemMark(const QTreeWidgetItem* item) const { return item ? item->data(0, kMarkRole).toInt() : 0; }

QTreeWidgetItem* CTreeWorkspace::FindItem(const std::u16string& path) const {
  for (QTreeWidgetItemIterator it(const_cast<CTreeWorkspace*>(this)); *it; ++it) {
    const CWSFileItem* data = ItemData(*it);
    if (data && IsSamePath(data->fullPath, path))
      return *it;
  }
  return nullptr;
}

void CTreeWorkspace::SetItemImage(QTreeWidgetItem* item) {
  if (const CWSFileItem* data = ItemData(item))
    item->setData(0, kImageRole, GetItemImage(*data));
}

void CTreeWorkspace::MarkFileMissing(const std::u16string& path) {
  missingCalls.push_back(path);
  if (QTreeWidgetItem* item = FindItem(path)) {
    ItemData(item)->missing = true;
    SetItemImage(item);
  }
}

void CTreeWorkspace::MarkGroupFile(const std::u16string& path, int mode) {
  groupMarkCalls.emplace_back(path, mode);
  const int mark = mode == 2 ? kMarkActiveGroupFile : kMarkOtherGroupFile;
  for (QTreeWidgetItemIterator it(this); *it; ++it) {
    if (ItemMark(*it) == mark)
      (*it)->setData(0, kMarkRole, 0);
  }
  if (QTreeWidgetItem* item = FindItem(path))
    item->setData(0, kMarkRole, mark);
}

void CTreeWorkspace::ClearItemMarks() {
  ++clearMarkCalls;
  for (QTreeWidgetItemIterator it(this); *it; ++it)
    (*it)->setData(0, kMarkRole, 0);
}

void CTreeWorkspace::OpenFileAtLine(const std::u16string& path, int line) { openCalls.emplace_back(path, line); }

QIcon CTreeWorkspace::GetGroupIcon(NodeKind) const {
  ++groupIconCalls;
  return {};
}

void CTreeWorkspace::VisitItems(const std::function<bool(WorkspaceFileItem&)>& visit) {
  for (QTreeWidgetItemIterator it(this); *it; ++it) {
    if (CWSFileItem* data = ItemData(*it); data && visit(*data))
      SetItemImage(*it);
  }
}

int CTreeWorkspace::GetItemImage(const CWSFileItem& data) const {
  ++itemImageCalls;
  return data.missing ? kMissingImage : static_cast<int>(data.kind);
}

CPaneWorkspace::CPaneWorkspace(QWidget* parent) : CMyPane(32402, u"Workspace", parent) {
  tree_ = new CTreeWorkspace(this);
  setWidget(tree_);
}

void CPaneWorkspace::AddFileToGroup(bool newFile) {
  addFileCalls.push_back({m_nCommandId, newFile});
  m_nCommandId = -1;
}

} // namespace zop
