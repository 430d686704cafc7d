#include "editor/shell/EditorArea.h"

#include "editor/shell/ChildFrame.h"
#include "editor/shell/WndHeaderEditGroup.h"

#include <QTabBar>

namespace zop {

TabGroup::TabGroup(QWidget* parent) : QTabWidget(parent) {
  setDocumentMode(true);
  setUsesScrollButtons(false);
  tabBar()->setExpanding(false);
}

// Tabs that go with the group report no change of tab to anyone.
TabGroup::~TabGroup() { blockSignals(true); }

CChildFrame* TabGroup::Frame(int index) const { return qobject_cast<CChildFrame*>(widget(index)); }

CChildFrame* TabGroup::CurrentFrame() const { return qobject_cast<CChildFrame*>(currentWidget()); }

int TabGroup::IndexOf(const CChildFrame* frame) const {
  return frame ? indexOf(const_cast<CChildFrame*>(frame)) : -1;
}

void TabGroup::SetHeader(CWndHeaderEditGroup* header) {
  header_ = header;
  if (header_) {
    // The tab strip keeps the header's height even without tabs.
    tabBar()->setMinimumHeight(header_->sizeHint().height());
    header_->raise();
    header_->show();
  }
  LayoutHeader();
}

void TabGroup::LayoutHeader() {
  if (!header_)
    return;
  const int height = std::max(tabBar()->height(), tabBar()->minimumHeight());
  header_->setGeometry(0, tabBar()->y(), std::max(1, width() - rightInset_), std::max(height, 1));
  header_->raise();
}

void TabGroup::resizeEvent(QResizeEvent* event) {
  QTabWidget::resizeEvent(event);
  LayoutHeader();
}

void TabGroup::tabInserted(int index) {
  QTabWidget::tabInserted(index);
  LayoutHeader();
}

EditorArea::EditorArea(QWidget* parent) : QSplitter(Qt::Horizontal, parent) {
  setChildrenCollapsible(false);
  addWidget(new TabGroup);
}

EditorArea::~EditorArea() { blockSignals(true); }

TabGroup* EditorArea::Group(int index) const {
  return index >= 0 && index < count() ? qobject_cast<TabGroup*>(widget(index)) : nullptr;
}

int EditorArea::GroupIndexOf(const CChildFrame* frame) const {
  for (int i = 0; i < count(); ++i) {
    if (Group(i)->IndexOf(frame) >= 0)
      return i;
  }
  return -1;
}

TabGroup* EditorArea::NewGroup(Qt::Orientation orientation) {
  if (!split_) {
    setOrientation(orientation);
    split_ = true;
  }
  auto* group = new TabGroup;
  addWidget(group);
  emit groupAdded(group);
  return group;
}

int EditorArea::CountOpenTabs() const {
  int tabs = 0;
  for (int i = 0; i < count(); ++i)
    tabs += Group(i)->count();
  return tabs;
}

void EditorArea::AddFrame(CChildFrame* frame, int groupIndex) {
  if (groupIndex == count())
    NewGroup(Qt::Horizontal);
  TabGroup* group = Group(groupIndex);
  if (!group)
    group = Group(0);
  const int index = group->addTab(frame, frame->FrameText());
  group->setTabToolTip(index, frame->FrameToolTip());
  group->setCurrentIndex(index);
}

bool EditorArea::MoveFrame(CChildFrame* frame, int groupIndex) {
  const int from = GroupIndexOf(frame);
  if (from < 0 || groupIndex < 0 || groupIndex > count() || groupIndex == from)
    return false;
  TabGroup* source = Group(from);
  source->removeTab(source->IndexOf(frame));
  AddFrame(frame, groupIndex);
  if (from != 0 && source->count() == 0)
    delete source;
  return true;
}

} // namespace zop
