#include "editor/shell/FramePanes.h"

#include "editor/shell/AppServices.h"
#include "editor/shell/MyPane.h"
#include "editor/shell/PaneDocu.h"
#include "editor/shell/PaneGeneration.h"
#include "editor/shell/PaneHelp.h"
#include "editor/shell/PaneSolution.h"
#include "editor/shell/PaneStartPage.h"
#include "editor/shell/ProjectServices.h"
#include "editor/shell/VM2008.h"

namespace zop {

PaneFactory MakeFramePaneFactory(AppServices& app) {
  return [&app](const PaneEntry& entry, QMainWindow& frame, const CLanguageTexts& texts,
                const ScreenRect& desktop) -> QDockWidget* {
    QDockWidget* pane = nullptr;
    switch (entry.id) {
    case PaneId::Workspace:
    case PaneId::Configuration:
      pane = app.HasProjects() ? app.Projects().CreatePane(static_cast<int>(entry.id), &frame) : nullptr;
      break;
    case PaneId::Solution:
      pane = new CPaneSolution(&frame);
      break;
    case PaneId::StartPage:
      pane = new CPaneStartPage(app.ProgramFolder(), &frame);
      break;
    case PaneId::Docu:
      pane = new CPaneDocu(&frame);
      break;
    case PaneId::Help:
      pane = new CPaneHelp(app.ProgramFolder(), &frame);
      break;
    case PaneId::Generation:
      pane = new CPaneGeneration(&frame);
      CVM2008::MarkBlackPane(pane);
      break;
    }
    if (!pane)
      return MakePlainPane(entry, frame, texts, desktop);
    SetUpPane(*pane, entry, texts, desktop);
    if (auto* own = qobject_cast<CMyPane*>(pane))
      own->SetCaptionText(pane->windowTitle().toStdU16String());
    return pane;
  };
}

} // namespace zop
