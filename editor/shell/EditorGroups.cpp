#include "editor/shell/EditorGroups.h"

#include "editor/shell/AppServices.h"
#include "editor/shell/ChildFrame.h"
#include "editor/shell/CommandImages.h"
#include "editor/shell/DocumentTemplates.h"
#include "editor/shell/EditorArea.h"
#include "editor/shell/ProjectServices.h"
#include "editor/shell/ShellTables.h"
#include "editor/shell/WndHeaderEditGroup.h"
#include "editor/shell/WorkspaceTree.h"

#include <QApplication>
#include <QToolButton>

namespace zop {

namespace {

constexpr int kHeaderRightInsetGroup0 = 5;

const EditGroupHeaderIds& HeaderIds(int group) { return group == 1 ? kHeaderIdsGroup1 : kHeaderIdsGroup0; }

// The application's pending kind for the time of one template call.
class PendingKindScope {
public:
  PendingKindScope(AppServices* app, NodeKind kind) : app_(app) {
    if (app_)
      app_->SetPendingKind(kind);
  }
  ~PendingKindScope() {
    if (app_)
      app_->ClearPendingKind();
  }
  PendingKindScope(const PendingKindScope&) = delete;
  PendingKindScope& operator=(const PendingKindScope&) = delete;

private:
  AppServices* app_;
};

} // namespace

EditorGroups::EditorGroups(ProjectServices& projects, QWidget* areaParent, AppServices* app)
    : projects_(projects), app_(app), area_(new EditorArea(areaParent)),
      kinds_([this](FrameId id) { return PathOf(id); }) {
  WatchGroup(area_->Group(0));
  connect(area_, &EditorArea::groupAdded, this, &EditorGroups::WatchGroup);
  // The child whose view takes the focus becomes the active one.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    for (QWidget* w = now; w; w = w->parentWidget()) {
      if (auto* frame = qobject_cast<CChildFrame*>(w)) {
        if (frames_.count(frame->Id()) && frame != active_)
          OnFrameActivated(frame);
        return;
      }
    }
  });
}

EditorGroups::~EditorGroups() {
  if (area_ && !area_->parent())
    delete area_.data();
}

std::optional<std::u16string> EditorGroups::PathOf(FrameId id) const {
  const CChildFrame* frame = FrameById(id);
  if (!frame || !frame->Document())
    return std::nullopt;
  return frame->Document()->Path();
}

CChildFrame* EditorGroups::FrameById(FrameId id) const {
  const auto it = frames_.find(id);
  return it == frames_.end() ? nullptr : it->second.data();
}

void EditorGroups::WatchGroup(TabGroup* group) {
  watched_.emplace_back(group);
  connect(group, &QTabWidget::currentChanged, this, [this, group](int index) {
    if (CChildFrame* frame = group->Frame(index))
      OnFrameActivated(frame);
  });
}

// What a child frame's activation does: it is the active child, and the headers follow.
void EditorGroups::OnFrameActivated(CChildFrame* frame) {
  active_ = frame;
  const int group = area_->GroupIndexOf(frame);
  if (group >= 0)
    UpdateEditGroupHeaders(group, frame->m_nNodeKind);
}

TabGroup* EditorGroups::GetTabGroup(int index) const { return area_->Group(index); }

CWndHeaderEditGroup* EditorGroups::Header(int group) const {
  return group == 0 ? m_pHeaderGroup0.data() : group == 1 ? m_pHeaderGroup1.data() : nullptr;
}

void EditorGroups::ArrangeTabGroups() {
  kinds_.InsertKindRecords();
  OpenKindFolderViews();
  CreateEditGroupHeader(0);
  CreateEditGroupHeader(1);
  LayoutEditGroupHeader(0);
  LayoutEditGroupHeader(1);
}

void EditorGroups::OpenKindFolderViews() {
  for (int group = 0; group < 2; ++group) {
    for (const auto& [kind, record] : kinds_.Map(group))
      OpenKindFolderView(kind, record);
  }
}

void EditorGroups::OpenKindFolderView(NodeKind kind, const EDITGROUPKIND& record) {
  DocumentTemplates* templates = projects_.Templates();
  if (!templates)
    return;
  const std::u16string path = std::u16string(FolderDocumentStateName) + record.name;
  std::unique_ptr<EditorDocument> document;
  CChildFrame* frame = nullptr;
  {
    const PendingKindScope pending(app_, kind);
    document = templates->OpenFolderDocument(path);
    if (!document)
      return;
    frame = new CChildFrame(std::move(document), PendingNodeKind(app_));
  }
  frame->m_nNodeKind = kind;
  frames_[frame->Id()] = frame;
  area_->AddFrame(frame, EditGroupOfKind(kind));
  UpdateTab(frame);
  TrackChildFrame(frame, 0);
}

void EditorGroups::CreateEditGroupHeader(int group) {
  QPointer<CWndHeaderEditGroup>& header = group == 0 ? m_pHeaderGroup0 : m_pHeaderGroup1;
  TabGroup* tabs = GetTabGroup(group);
  if (!tabs)
    return;
  delete header.data();
  const EditGroupHeaderIds& ids = HeaderIds(group);
  WorkspaceTree* tree = projects_.Tree();
  header = new CWndHeaderEditGroup(ids.header, tree, app_ ? app_->ThinFont() : nullptr,
                                   app_ ? app_->BoldFont() : nullptr, tabs);
  header->resize(tabs->width(), header->sizeHint().height());
  const QRect client = header->rect().adjusted(1, 0, 0, 0);
  QRect place = client;
  for (const auto& [kind, record] : kinds_.Map(group)) {
    // The tree's image of the group, else the kind's own icon.
    QIcon icon = tree ? tree->GetGroupIcon(kind) : QIcon();
    if (icon.isNull())
      icon = ResourceIcon(record.icon);
    QToolButton* button = header->CreateGroupButton(record.button, kind, record.name, icon, place);
    place = QRect(button->geometry().right() + 2, client.top(), 10, client.height());
  }
  const int nameLeft = place.left();
  header->CreateFileNameStatic(ids.fileName, QRect(nameLeft, client.top(), 64, client.height()));
  header->CreateChooseFileButton(ids.chooseFile,
                                 QRect(nameLeft + 65, client.top(), std::max(1, client.right() - nameLeft - 64),
                                       client.height()));
  header->SetFrameTitleLookup([this](FrameId id) -> std::optional<std::u16string> {
    const CChildFrame* frame = FrameById(id);
    if (!frame || !frame->Document())
      return std::nullopt;
    return frame->Document()->Title();
  });
  connect(header, &CWndHeaderEditGroup::kindButtonPressed, this, [this, group](NodeKind kind) {
    ActivateKindInGroup(group, kind);
    UpdateEditGroupHeaders(group, kind);
  });
  connect(header, &CWndHeaderEditGroup::fileChosen, this, [this](FrameId id) {
    CChildFrame* frame = FrameById(id);
    if (!frame || !frame->Document())
      return;
    kinds_.SetCurrentFileOfKind(frame->m_nNodeKind, frame->Document()->Path());
    ShowKindInEditGroup(frame->m_nNodeKind);
  });
  connect(header, &CWndHeaderEditGroup::contextMenuRequested, this, [this, group](const QPoint& globalPos) {
    if (TabGroup* groupTabs = GetTabGroup(group))
      if (auto* frame = qobject_cast<CChildFrame*>(groupTabs->currentWidget()))
        ActivateFrame(frame);
    emit tabContextMenuRequested(group, globalPos);
  });
  tabs->SetHeaderRightInset(group == 0 ? kHeaderRightInsetGroup0 : 0);
  tabs->SetHeader(header);
}

void EditorGroups::LayoutEditGroupHeader(int group) {
  TabGroup* tabs = GetTabGroup(group);
  if (!tabs)
    return;
  tabs->LayoutHeader();
  if (CWndHeaderEditGroup* header = Header(group))
    header->LayoutChildren();
}

bool EditorGroups::ResetEditGroups() {
  kinds_.Reset();
  for (TabGroup* tabs : {GetTabGroup(0), GetTabGroup(1)}) {
    if (tabs)
      tabs->SetHeader(nullptr);
  }
  delete m_pHeaderGroup0.data();
  delete m_pHeaderGroup1.data();
  return true;
}

void EditorGroups::TrackChildFrame(CChildFrame* frame, int action) {
  if (!frame || frame->m_nNodeKind == NodeKind::None)
    return;
  if (action == 0)
    kinds_.AddChildToKind(frame->m_nNodeKind, frame->Id());
  else if (action == 1)
    kinds_.RemoveChildFromKind(frame->m_nNodeKind, frame->Id());
}

EditorDocument* EditorGroups::SetCurrentFileOfKind(const WorkspaceFileItem& item) {
  const CChildFrame* frame = FrameById(kinds_.SetCurrentFileOfKind(item.kind, item.fullPath));
  return frame ? frame->Document() : nullptr;
}

void EditorGroups::ActivateKindInGroup(int group, NodeKind kind) {
  const EDITGROUPKIND* record = kinds_.Record(kind);
  TabGroup* tabs = GetTabGroup(group);
  if (!record || !tabs || EditGroupOfKind(kind) != group)
    return;
  const FrameId current = GetCurrentFileWindow(record->files);
  for (int i = 0; i < tabs->count(); ++i) {
    CChildFrame* frame = tabs->Frame(i);
    if (frame && current != 0 && frame->Id() == current) {
      tabs->setCurrentIndex(i);
      if (CWndHeaderEditGroup* header = Header(group))
        header->SetDisplayedFile(i, frame->Document(), &kinds_.Map(group), kind);
      return;
    }
  }
}

void EditorGroups::ShowKindInEditGroup(NodeKind kind) {
  if (kind == NodeKind::BothEditorGroups) {
    ActivateKindInGroup(1, NodeKind::Output);
    ActivateKindInGroup(0, NodeKind::Input);
    SetHeaderKind(1, NodeKind::Output, 1);
    SetHeaderKind(0, NodeKind::Input, 2);
    MarkShownFilesInTree();
    return;
  }
  const int group = EditGroupOfKind(kind);
  ActivateKindInGroup(group, kind);
  UpdateEditGroupHeaders(group, kind);
}

void EditorGroups::SetHeaderKind(int group, NodeKind kind, int mode) {
  CWndHeaderEditGroup* header = Header(group);
  if (!header)
    return;
  header->SetButtonState(kind, mode);
  if (TabGroup* tabs = GetTabGroup(group)) {
    if (CChildFrame* frame = tabs->CurrentFrame(); frame && frame->IsFolderView() && frame->View())
      frame->View()->update();
  }
}

void EditorGroups::UpdateEditGroupHeaders(int group, NodeKind kind) {
  if (!m_pHeaderGroup0 || !m_pHeaderGroup1 || (group != 0 && group != 1))
    return;
  const int otherGroup = 1 - group;
  const NodeKind other = Header(otherGroup)->GetPressedKind();
  if (other == NodeKind::None)
    return;
  SetHeaderKind(otherGroup, other, 1);
  SetHeaderKind(group, kind, 2);
  LayoutEditGroupHeader(group);
  MarkShownFilesInTree();
}

void EditorGroups::MarkShownFilesInTree() {
  WorkspaceTree* tree = projects_.Tree();
  TabGroup* first = GetTabGroup(0);
  TabGroup* second = GetTabGroup(1);
  if (!tree || !first || !second || !first->CurrentFrame() || !second->CurrentFrame())
    return;
  for (const CChildFrame* frame : {first->CurrentFrame(), second->CurrentFrame()}) {
    if (frame->Document())
      tree->MarkGroupFile(frame->Document()->Path(), frame == active_ ? 2 : 1);
  }
}

void EditorGroups::UpdateTab(CChildFrame* frame) {
  const int group = area_->GroupIndexOf(frame);
  if (group < 0)
    return;
  TabGroup* tabs = GetTabGroup(group);
  const int index = tabs->IndexOf(frame);
  tabs->setTabText(index, frame->FrameText());
  tabs->setTabToolTip(index, frame->FrameToolTip());
}

CChildFrame* EditorGroups::AddDocument(std::unique_ptr<EditorDocument> document, NodeKind kind) {
  auto* frame = new CChildFrame(std::move(document), kind);
  frames_[frame->Id()] = frame;
  int group = EditGroupOfKind(kind);
  if (kind == NodeKind::None)
    group = std::max(0, active_ ? area_->GroupIndexOf(active_) : 0);
  else if (group == 1 && area_->GroupCount() < 2)
    area_->NewGroup(Qt::Horizontal);
  area_->AddFrame(frame, std::min(group, area_->GroupCount() - 1));
  TrackChildFrame(frame, 0);
  return frame;
}

CChildFrame* EditorGroups::AddDocument(std::unique_ptr<EditorDocument> document) {
  return AddDocument(std::move(document), PendingNodeKind(app_));
}

void EditorGroups::CloseFrame(CChildFrame* frame) {
  if (!frame)
    return;
  if (frame->Document() && !frame->Document()->IsFolder())
    TrackChildFrame(frame, 1);
  frames_.erase(frame->Id());
  const int group = area_->GroupIndexOf(frame);
  if (group >= 0)
    GetTabGroup(group)->removeTab(GetTabGroup(group)->IndexOf(frame));
  delete frame;
}

void EditorGroups::ActivateFrame(CChildFrame* frame) {
  const int group = area_->GroupIndexOf(frame);
  if (group < 0)
    return;
  TabGroup* tabs = GetTabGroup(group);
  if (tabs->currentWidget() == frame)
    OnFrameActivated(frame);
  else
    tabs->setCurrentWidget(frame);
}

std::vector<QPointer<CChildFrame>> EditorGroups::Frames() const {
  std::vector<QPointer<CChildFrame>> frames;
  for (int g = 0; g < area_->GroupCount(); ++g) {
    const TabGroup* tabs = area_->Group(g);
    for (int i = 0; i < tabs->count(); ++i) {
      if (CChildFrame* frame = tabs->Frame(i))
        frames.emplace_back(frame);
    }
  }
  return frames;
}

bool EditorGroups::IsDocumentOpen(const QObject* document) const {
  if (!document)
    return false;
  for (const QPointer<CChildFrame>& frame : Frames()) {
    if (frame->Document() == document)
      return true;
  }
  return false;
}

int EditorGroups::CountOpenTabs() const { return area_->CountOpenTabs(); }

void EditorGroups::ActivateLastTab(int group) {
  if (TabGroup* tabs = GetTabGroup(group); tabs && tabs->count() > 0)
    tabs->setCurrentIndex(tabs->count() - 1);
}

bool EditorGroups::CanMoveToOtherGroup(bool next) const {
  if (!active_ || active_->IsFolderView())
    return false;
  return area_->GroupIndexOf(active_) == (next ? 0 : 1);
}

bool EditorGroups::MoveToOtherGroup(bool next) {
  if (!CanMoveToOtherGroup(next))
    return false;
  const int from = area_->GroupIndexOf(active_);
  const int to = next ? from + 1 : from - 1;
  if (to >= area_->GroupCount())
    return false;
  CChildFrame* frame = active_;
  const bool moved = area_->MoveFrame(frame, to);
  if (moved)
    ActivateFrame(frame);
  return moved;
}

bool EditorGroups::MoveToNewGroup(bool vertical) {
  CChildFrame* frame = active_;
  if (!frame || area_->GroupIndexOf(frame) < 0)
    return false;
  area_->NewGroup(vertical ? Qt::Horizontal : Qt::Vertical);
  const bool moved = area_->MoveFrame(frame, area_->GroupCount() - 1);
  if (moved)
    ActivateFrame(frame);
  return moved;
}

} // namespace zop
