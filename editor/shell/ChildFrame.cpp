#include "editor/shell/ChildFrame.h"

#include "editor/shell/AppServices.h"

#include <QVBoxLayout>

namespace zop {

namespace {

FrameId NextFrameId() {
  static FrameId next = 0;
  return ++next;
}

} // namespace

CChildFrame::CChildFrame(std::unique_ptr<EditorDocument> document, NodeKind kind, QWidget* parent)
    : QWidget(parent), m_nNodeKind(kind), id_(NextFrameId()), document_(std::move(document)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (document_) {
    view_ = document_->CreateView(this);
    if (view_)
      layout->addWidget(view_);
  }
}

// The view goes with the widget tree before the document it shows.
CChildFrame::~CChildFrame() {
  delete view_;
  view_ = nullptr;
}

QString CChildFrame::FrameText() const { return QString::fromStdU16String(NodeKindToGroupName(m_nNodeKind)); }

QString CChildFrame::FrameToolTip() const {
  if (!document_)
    return {};
  return QString::fromStdU16String(document_->IsFolder() ? document_->Title() : document_->Path());
}

NodeKind PendingNodeKind(const AppServices* app) { return app ? app->PendingKind() : NodeKind::None; }

} // namespace zop
