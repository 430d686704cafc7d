// The document area: a splitter of tab groups, group 0 first (left). Each group is a tab
// widget of child frames whose tab strip lies under the group's header strip.
#pragma once

#include "editor/shell/WndHeaderEditGroup.h"

#include <QPointer>
#include <QSplitter>
#include <QTabWidget>

namespace zop {

class CChildFrame;

class TabGroup : public QTabWidget {
  Q_OBJECT
public:
  explicit TabGroup(QWidget* parent = nullptr);
  ~TabGroup() override;

  // How far the header stops short of the group's right edge.
  void SetHeaderRightInset(int inset) { rightInset_ = inset; }

  CChildFrame* Frame(int index) const;
  CChildFrame* CurrentFrame() const;
  int IndexOf(const CChildFrame* frame) const;

  // The strip laid over the tab strip; null takes it away (it is not deleted).
  void SetHeader(CWndHeaderEditGroup* header);
  CWndHeaderEditGroup* Header() const { return header_; }
  void LayoutHeader();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void tabInserted(int index) override;

private:
  QPointer<CWndHeaderEditGroup> header_;
  int rightInset_ = 0;
};

class EditorArea : public QSplitter {
  Q_OBJECT
public:
  explicit EditorArea(QWidget* parent = nullptr);
  ~EditorArea() override;

  int GroupCount() const { return count(); }
  // The index-th group; null when there are fewer.
  TabGroup* Group(int index) const;
  int GroupIndexOf(const CChildFrame* frame) const;
  // A new group after the last; the first split fixes the orientation, later ones keep it.
  TabGroup* NewGroup(Qt::Orientation orientation);
  int CountOpenTabs() const;

  // Adds frame as the last tab of group index (created when it is the next one) and makes
  // it the group's current tab.
  void AddFrame(CChildFrame* frame, int groupIndex);
  // Moves frame to the group index (created when it is the next one); an empty group it
  // leaves goes, unless it is group 0. False when frame is in no group or index is wrong.
  bool MoveFrame(CChildFrame* frame, int groupIndex);

signals:
  void groupAdded(TabGroup* group);

private:
  bool split_ = false;
};

} // namespace zop
