// The two editor groups of the main frame: the document area, the kind maps, the header
// strips and the child frames they show. Group 0 (left) shows MAIN, SCRIPT, PATTERN and
// INPUT, group 1 (right) TYPE and OUTPUT, each with one folder view per kind.
#pragma once

#include "editor/shell/ChildFrame.h"
#include "editor/shell/EditGroupKinds.h"
#include "editor/shell/EditorArea.h"
#include "editor/shell/EditorDocument.h"
#include "editor/shell/NodeKind.h"
#include "editor/shell/WndHeaderEditGroup.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

namespace zop {

class AppServices;
class ProjectServices;
struct WorkspaceFileItem;

// Header ids per group: the strip, its file-name line and its choose-file button.
struct EditGroupHeaderIds {
  int header;
  int fileName;
  int chooseFile;
};
inline constexpr EditGroupHeaderIds kHeaderIdsGroup0{33402, 33431, 33427};
inline constexpr EditGroupHeaderIds kHeaderIdsGroup1{33403, 33432, 33430};

class EditorGroups : public QObject {
  Q_OBJECT
public:
  // projects must outlive the groups; the area is made a child of areaParent when given.
  // app, when given, holds the kind pending during a template call and the header fonts,
  // and must outlive the groups.
  explicit EditorGroups(ProjectServices& projects, QWidget* areaParent = nullptr, AppServices* app = nullptr);
  ~EditorGroups() override;

  // The document area, for the frame's central widget. The frame may take ownership.
  EditorArea* Area() const { return area_; }
  const CEditGroupKinds& Kinds() const { return kinds_; }

  // After a project was loaded: the kind records, one folder view per kind, the headers.
  void ArrangeTabGroups();
  // The project closes: empty maps, no headers. True.
  bool ResetEditGroups();
  // Brings kind's current document to the front of its group; BothEditorGroups shows
  // INPUT and OUTPUT.
  void ShowKindInEditGroup(NodeKind kind);
  void ActivateKindInGroup(int group, NodeKind kind);
  // Marks group's header as the active one with kind pressed, the other's as inactive;
  // nothing while the other header has no kind pressed.
  void UpdateEditGroupHeaders(int group, NodeKind kind);
  // action 0 adds the frame to its kind's list, 1 removes it; kind None is never tracked.
  void TrackChildFrame(CChildFrame* frame, int action);
  // The document shown for the item, made its kind's current file; null when none is.
  EditorDocument* SetCurrentFileOfKind(const WorkspaceFileItem& item);
  void LayoutEditGroupHeader(int group);

  // The tab group of index; null when there are fewer.
  TabGroup* GetTabGroup(int index) const;
  CWndHeaderEditGroup* Header(int group) const;

  // A frame for document in its kind's group (the active group for no kind), made the
  // group's current tab and tracked. kind: the pending kind.
  CChildFrame* AddDocument(std::unique_ptr<EditorDocument> document, NodeKind kind);
  // The same with the application's pending kind.
  CChildFrame* AddDocument(std::unique_ptr<EditorDocument> document);
  // Closes the frame: it leaves its kind's list (folder views stay listed), its tab and
  // its document go.
  void CloseFrame(CChildFrame* frame);
  // Makes frame its group's current tab and the active child.
  void ActivateFrame(CChildFrame* frame);
  CChildFrame* ActiveChild() const { return active_; }
  CChildFrame* FrameById(FrameId id) const;
  // Every frame in walking order: groups in order, tabs from index 0.
  std::vector<QPointer<CChildFrame>> Frames() const;
  bool IsDocumentOpen(const QObject* document) const;
  int CountOpenTabs() const;
  void ActivateLastTab(int group);

  // 32969 (next = true) and 32967: whether the active document may move, and the move.
  bool CanMoveToOtherGroup(bool next) const;
  bool MoveToOtherGroup(bool next);
  // 32965 (vertical) and 32966: the active document goes to a new group after the last.
  bool MoveToNewGroup(bool vertical);

signals:
  // The context menu of group's tabs is wanted at globalPos; the group's current document
  // is the active one by then.
  void tabContextMenuRequested(int group, const QPoint& globalPos);

private:
  void OpenKindFolderViews();
  void OpenKindFolderView(NodeKind kind, const EDITGROUPKIND& record);
  void CreateEditGroupHeader(int group);
  void SetHeaderKind(int group, NodeKind kind, int mode);
  void MarkShownFilesInTree();
  void OnFrameActivated(CChildFrame* frame);
  void WatchGroup(TabGroup* group);
  void UpdateTab(CChildFrame* frame);
  std::optional<std::u16string> PathOf(FrameId id) const;

  ProjectServices& projects_;
  AppServices* app_ = nullptr;
  QPointer<EditorArea> area_;
  CEditGroupKinds kinds_;
  QPointer<CWndHeaderEditGroup> m_pHeaderGroup0;
  QPointer<CWndHeaderEditGroup> m_pHeaderGroup1;
  QPointer<CChildFrame> active_;
  std::map<FrameId, QPointer<CChildFrame>> frames_;
  std::vector<QPointer<TabGroup>> watched_;
};

} // namespace zop
