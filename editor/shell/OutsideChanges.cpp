#include "editor/shell/OutsideChanges.h"

#include "editor/shell/ChildFrame.h"
#include "editor/shell/EditorArea.h"
#include "editor/shell/EditorGroups.h"
#include "editor/shell/FileTimes.h"
#include "editor/shell/FileWatchControl.h"
#include "editor/shell/PathUtilities.h"
#include "editor/shell/ProjectServices.h"
#include "editor/shell/RegisteredMessages.h"
#include "editor/shell/ReloadPrompt.h"
#include "editor/shell/WorkspaceTree.h"

#include <QWidget>

#include <optional>

namespace zop {

namespace {

// The file's last-write stamp; nullopt when its times cannot be read.
std::optional<FileTimeEntry> LastWriteOf(const std::u16string& path) {
  FILETIMEINFO info;
  if (!GetFileTimes(info, path))
    return std::nullopt;
  return info.lastWrite;
}

void StoreNewStamp(EditorDocument& document) {
  if (const std::optional<FileTimeEntry> stamp = LastWriteOf(document.Path()))
    document.SetFileStamp(*stamp);
}

} // namespace

COutsideChanges::COutsideChanges(EditorGroups& groups, ProjectServices& projects, QWidget* window)
    : groups_(groups), projects_(projects), window_(window) {}

void COutsideChanges::CheckAndRefresh(const QPointer<QObject>& document) {
  if (groups_.IsDocumentOpen(document.data()) && !m_bCheckingOpenFiles)
    CheckOpenDocumentsForChanges();
  RefreshMissingFileItems();
}

void COutsideChanges::OnFileModifiedOutside(const QPointer<QObject>& document) {
  CheckAndRefresh(document);
  // The watch waits for this on every path, also when the check was skipped.
  if (FileWatchControl* watch = projects_.FileWatch())
    watch->Resume();
}

void COutsideChanges::OnFileDeletedOutside(const QPointer<QObject>& document) { CheckAndRefresh(document); }

void COutsideChanges::CheckOpenDocumentsForChanges() {
  m_bCheckingOpenFiles = true;
  bool askEach = true;
  std::optional<ReloadAnswer> answer;
  // Frames may close on the way, so they are held by QPointer.
  for (const QPointer<CChildFrame>& frame : groups_.Frames()) {
    if (!frame || !frame->Document() || !frame->Document()->IsText())
      continue;
    EditorDocument& document = *frame->Document();
    const std::u16string path = document.Path();
    const std::optional<FileTimeEntry> onDisk = LastWriteOf(path);
    if (!onDisk) {
      groups_.CloseFrame(frame);
      if (WorkspaceTree* tree = projects_.Tree())
        tree->MarkFileMissing(path);
      continue;
    }
    if (onDisk->time.ticks == document.FileStamp().time.ticks)
      continue;
    if (askEach && !m_bReloadDialogOpen) {
      if (window_)
        window_->showMaximized();
      ReloadPrompt* prompt = projects_.Reload();
      m_bReloadDialogOpen = true;
      answer = prompt ? prompt->AskReload(window_, path) : ReloadAnswer::NoForAll;
      m_bReloadDialogOpen = false;
    }
    if (!answer)
      continue;
    if (*answer == ReloadAnswer::YesForAll)
      askEach = false;
    // The dialog's event loop may have closed the frame; the answer holds for the rest.
    if (!frame) {
      if (*answer == ReloadAnswer::NoForAll)
        break;
      continue;
    }
    if (*answer == ReloadAnswer::No) {
      StoreNewStamp(document);
    } else if (*answer == ReloadAnswer::NoForAll) {
      StoreNewStamp(document);
      break;
    } else if (document.ReloadFromDisk()) {
      groups_.ActivateFrame(frame);
      groups_.ShowKindInEditGroup(frame->m_nNodeKind);
      StoreNewStamp(document);
    }
  }
  m_bCheckingOpenFiles = false;
}

void COutsideChanges::RefreshMissingFileItems() {
  WorkspaceTree* tree = projects_.Tree();
  if (!tree || !tree->HasRootItem())
    return;
  tree->VisitItems([](WorkspaceFileItem& item) {
    if (item.itemType != kFileItemType || !item.missing)
      return false;
    std::u16string base = item.path;
    std::u16string full;
    if (!base.empty() && base.front() != u'/' && !IsDriveFormPath(base) && ResolveFullPath(full, base))
      base = full;
    const std::u16string candidate = base + u"/" + item.name;
    FILETIMEINFO info;
    if (!GetFileTimes(info, candidate))
      return false;
    item.fullPath = candidate;
    item.missing = false;
    return true;
  });
}

bool COutsideChanges::HandleEvent(QEvent* event) {
  const std::optional<RegisteredMessage> message = RegisteredMessageOf(event->type());
  if (!message)
    return false;
  const auto* registered = static_cast<const CRegisteredEvent*>(event);
  if (*message == RegisteredMessage::FileWatchNotifyFileModifiedOutside) {
    OnFileModifiedOutside(registered->Payload().document);
    return true;
  }
  if (*message == RegisteredMessage::FileWatchNotifyFileDeletedOutside) {
    OnFileDeletedOutside(registered->Payload().document);
    return true;
  }
  return false;
}

bool COutsideChanges::event(QEvent* event) { return HandleEvent(event) || QObject::event(event); }

} // namespace zop
