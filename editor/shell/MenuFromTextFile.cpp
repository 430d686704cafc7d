#include "editor/shell/MenuFromTextFile.h"

#include <QAction>
#include <QMenu>
#include <QString>

#include <memory>

namespace zop {

namespace {

void AddItems(QMenu& menu, const std::vector<MenuTextItem>& items) {
  for (const MenuTextItem& item : items) {
    const QString text = QString::fromStdU16String(item.text);
    if (item.id == 0) {
      AddItems(*menu.addMenu(text), item.items);
    } else {
      QAction* action = menu.addAction(text);
      action->setData(item.id);
    }
  }
}

} // namespace

bool BuildMenuFromTextFile(QMenu& menu, const std::u16string& programFolder, const MenuTextFile& file,
                           MenuTextEntries& entries, CTextFileReporter* reporter) {
  MenuTextRead read = ReadMenuTextFile(programFolder, file, reporter);
  entries = std::move(read.entries);
  if (!read.ok)
    return false;
  AddItems(menu, LayoutMenuText(entries, file.baseId, file.form));
  return true;
}

int MenuTextCommandId(const QAction& action) {
  bool ok = false;
  const int id = action.data().toInt(&ok);
  return ok ? id : 0;
}

bool AttachMenuFromTextFile(QAction& item, QMenu& owner, const std::u16string& programFolder,
                            const MenuTextFile& file, MenuTextEntries& entries, CTextFileReporter* reporter) {
  auto submenu = std::make_unique<QMenu>(item.text(), &owner);
  BuildMenuFromTextFile(*submenu, programFolder, file, entries, reporter);
  std::unique_ptr<QMenu> previous(item.menu<QMenu*>());
  item.setMenu(static_cast<QMenu*>(nullptr));
  previous.reset();
  if (submenu->actions().isEmpty())
    return false;
  item.setMenu(submenu.release());
  return true;
}

} // namespace zop
