// Where a command of the main window goes. Zoom (32988-32990) and print (57607-57609) go
// to the focus widget and count as handled whatever it does; every other command is first
// offered to the focused control of a visible pane, then to the registry's handler.
#pragma once

#include <functional>
#include <vector>

class QAction;
class QDockWidget;
class QWidget;

namespace zop {

class CommandRegistry;

// A widget that answers commands itself.
class CommandTarget {
public:
  virtual ~CommandTarget() = default;
  // True when the command was handled.
  virtual bool OnCmdMsg(int command) = 0;
  // True when the widget set the action's state itself.
  virtual bool OnUpdateCmdMsg(int command, QAction& action) {
    (void)command;
    (void)action;
    return false;
  }
};

// True for the commands that always go to the focus widget.
bool IsFocusCommand(int command);

class CommandRouter {
public:
  // The panes are asked in this order; focus gives the focus widget (QApplication's by
  // default).
  CommandRouter(CommandRegistry& registry, std::vector<QDockWidget*> panes,
                std::function<QWidget*()> focus = {});

  // True when someone handled the command.
  bool OnCommand(int command);
  bool OnCmdMsg(int command);
  // The focused pane control's update, else the registry's.
  void Update(int command);

private:
  CommandTarget* FocusedPaneTarget() const;
  QWidget* Focus() const;

  CommandRegistry& registry_;
  std::vector<QDockWidget*> panes_;
  std::function<QWidget*()> focus_;
};

} // namespace zop
