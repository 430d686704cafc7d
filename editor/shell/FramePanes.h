// The panes of zopEdit's main window: the shell's content panes (solution, start page,
// documentation, help, generation) and the projects layer's workspace and configuration
// panes, each set up as the pane table says.
#pragma once

#include "editor/shell/PaneLayouts.h"

namespace zop {

class AppServices;

// A factory for CMainFrame over app's projects layer and program folder; a pane the
// projects layer does not make is a plain one.
PaneFactory MakeFramePaneFactory(AppServices& app);

} // namespace zop
