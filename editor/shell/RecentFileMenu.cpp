#include "editor/shell/RecentFileMenu.h"

#include "editor/shell/CommandRegistry.h"
#include "editor/shell/MenuImages.h"
#include "editor/shell/MyRecentFileList.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace zop {
namespace {

bool IsRecentFileAction(const QAction* action) {
  bool ok = false;
  const int command = action->objectName().toInt(&ok);
  return ok && command >= kFirstRecentFileCommand && command <= kLastRecentFileCommand;
}

} // namespace

QIcon RecentFileCommandIcon(const std::vector<std::u16string>& names, int command) {
  const int k = command - kFirstRecentFileCommand;
  if (k < 0 || k >= kRecentFileImageCount || k >= static_cast<int>(names.size()))
    return {};
  return FileKindIcon(names[static_cast<std::size_t>(k)]);
}

void FillRecentFileMenu(QMenu& menu, const CMyRecentFileList& list, CommandRegistry& commands,
                        const QString& placeholder) {
  const QList<QAction*> actions = menu.actions();
  qsizetype place = actions.size();
  for (qsizetype i = actions.size(); i-- > 0;) {
    if (!IsRecentFileAction(actions[i]))
      continue;
    place = i;
    menu.removeAction(actions[i]);
  }
  const QList<QAction*> rest = menu.actions();
  QAction* before = place < rest.size() ? rest[place] : nullptr;

  const std::vector<std::u16string> names = list.NamesUpToFirstGap();
  if (names.empty()) {
    QAction& action = commands.Action(kFirstRecentFileCommand);
    action.setText(placeholder);
    action.setIcon(QIcon());
    action.setEnabled(false);
    menu.insertAction(before, &action);
    return;
  }
  for (std::size_t k = 0; k < names.size(); ++k) {
    const int command = kFirstRecentFileCommand + static_cast<int>(k);
    QAction& action = commands.Action(command);
    action.setText(QString::fromStdU16String(list.MenuText(static_cast<int>(k))));
    action.setIcon(RecentFileCommandIcon(names, command));
    action.setEnabled(true);
    menu.insertAction(before, &action);
  }
}

} // namespace zop
