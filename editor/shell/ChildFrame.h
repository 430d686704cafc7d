// The frame of one document in an editor group: it owns the document and holds its view,
// and carries the node kind that sorts it into a group and its kind's list.
#pragma once

#include "editor/shell/EditGroupKinds.h"
#include "editor/shell/EditorDocument.h"
#include "editor/shell/NodeKind.h"

#include <QWidget>

#include <memory>

namespace zop {

class AppServices;

class CChildFrame : public QWidget {
  Q_OBJECT
public:
  // kind: the application's pending kind at creation (None when none is pending).
  CChildFrame(std::unique_ptr<EditorDocument> document, NodeKind kind, QWidget* parent = nullptr);
  ~CChildFrame() override;

  FrameId Id() const { return id_; }

  EditorDocument* Document() const { return document_.get(); }
  QWidget* View() const { return view_; }
  bool IsFolderView() const { return document_ && document_->IsFolder(); }

  // The tab's text: the kind's group name, "" for no kind.
  QString FrameText() const;
  // The tab's tooltip: the full path, a folder view's title.
  QString FrameToolTip() const;
  // The kind of the document; None: the frame is never tracked.
  NodeKind m_nNodeKind;

private:
  FrameId id_;
  std::unique_ptr<EditorDocument> document_;
  QWidget* view_ = nullptr;
};

// The kind the application marks as pending for the next frame; None without one or
// without an application.
NodeKind PendingNodeKind(const AppServices* app);

} // namespace zop
