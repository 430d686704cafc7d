#include "editor/shell/InsertFileNameMenu.h"

#include "editor/shell/LanguageTexts.h"

#include <QAction>
#include <QMenu>
#include <QString>

namespace zop {

namespace {
constexpr int kInsertFileNameMenu = 379;
constexpr int kInsertFileNameTitle = 33123;
} // namespace

QMenu* InsertResourceSubMenu(QMenu& target, const CLanguageTexts& texts) {
  auto* submenu = new QMenu(QString::fromStdU16String(texts.String(kInsertFileNameTitle)), &target);
  for (int command : kInsertFileNameCommands)
    submenu->addAction(QString::fromStdU16String(texts.MenuItem(kInsertFileNameMenu, command)))->setData(command);
  const QList<QAction*> actions = target.actions();
  if (actions.isEmpty())
    target.addMenu(submenu);
  else
    target.insertMenu(actions.front(), submenu);
  return submenu;
}

} // namespace zop
