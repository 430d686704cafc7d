#include "editor/shell/CommandRouter.h"

#include "editor/shell/CommandRegistry.h"

#include <QApplication>
#include <QDockWidget>
#include <QWidget>

namespace zop {

bool IsFocusCommand(int command) {
  return (command >= 32988 && command <= 32990) || (command >= 57607 && command <= 57609);
}

CommandRouter::CommandRouter(CommandRegistry& registry, std::vector<QDockWidget*> panes,
                             std::function<QWidget*()> focus)
    : registry_(registry), panes_(std::move(panes)), focus_(std::move(focus)) {}

QWidget* CommandRouter::Focus() const { return focus_ ? focus_() : QApplication::focusWidget(); }

bool CommandRouter::OnCommand(int command) {
  if (IsFocusCommand(command)) {
    if (auto* target = dynamic_cast<CommandTarget*>(Focus()))
      target->OnCmdMsg(command);
    return true;
  }
  return OnCmdMsg(command);
}

CommandTarget* CommandRouter::FocusedPaneTarget() const {
  QWidget* focus = Focus();
  auto* target = dynamic_cast<CommandTarget*>(focus);
  if (!target)
    return nullptr;
  for (QDockWidget* pane : panes_) {
    if (pane && pane->isVisible() && pane->widget() &&
        (pane->widget() == focus || pane->widget()->isAncestorOf(focus)))
      return target;
  }
  return nullptr;
}

bool CommandRouter::OnCmdMsg(int command) {
  if (CommandTarget* target = FocusedPaneTarget(); target && target->OnCmdMsg(command))
    return true;
  return registry_.Execute(command);
}

void CommandRouter::Update(int command) {
  if (QAction* action = registry_.Find(command)) {
    if (CommandTarget* target = FocusedPaneTarget(); target && target->OnUpdateCmdMsg(command, *action))
      return;
  }
  registry_.Update(command);
}

} // namespace zop
