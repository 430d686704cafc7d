// The editor groups hosted in a plain main window, with the stand-in project layer and a
// project pane (not docked, so the groups have the window's width) whose tree records
// what the groups ask of it.
#pragma once

#include "editor/projects/PaneWorkspace.h"
#include "editor/projects/ProjectLayer.h"
#include "editor/shell/EditorArea.h"
#include "editor/shell/EditorGroups.h"

#include <QMainWindow>
#include <QTest>

namespace zop::test {

struct EditorGroupsWindow {
  CProjectLayer projects;
  QMainWindow window;
  CPaneWorkspace* pane = new CPaneWorkspace(&window);
  EditorGroups groups{projects};

  EditorGroupsWindow() {
    pane->hide();
    projects.SetWorkspaceTree(&pane->Tree());
    window.setCentralWidget(groups.Area());
    window.resize(800, 600);
    window.show();
    static_cast<void>(QTest::qWaitForWindowExposed(&window));
  }

  CTreeWorkspace& Tree() { return pane->Tree(); }

  QStringList TabTexts(int group) const {
    QStringList texts;
    const TabGroup* tabs = groups.GetTabGroup(group);
    for (int i = 0; tabs && i < tabs->count(); ++i)
      texts << tabs->tabText(i);
    return texts;
  }
  QString CurrentTabText(int group) const {
    const TabGroup* tabs = groups.GetTabGroup(group);
    return tabs ? tabs->tabText(tabs->currentIndex()) : QString();
  }
};

} // namespace zop::test
