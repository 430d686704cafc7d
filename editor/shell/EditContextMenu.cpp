#include "editor/shell/EditContextMenu.h"

#include "editor/shell/AppServices.h"

#include <initializer_list>
#include <utility>

namespace zop {
namespace {

constexpr int kSeparator = 0;

void AddItems(QMenu& menu, const CLanguageTexts& texts, int menuId, std::initializer_list<int> items,
              QObject* field, const std::function<void(int)>& onCommand) {
  for (const int id : items) {
    if (id == kSeparator) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(QString::fromStdU16String(texts.MenuItem(menuId, id)));
    action->setData(id);
    QObject::connect(action, &QAction::triggered, field, [onCommand, id] { onCommand(id); });
  }
}

} // namespace

bool IsInsertFileNameCommand(int commandId) {
  return commandId >= EditCommandId::InsertFileName && commandId <= EditCommandId::InsertFilePath;
}

std::unique_ptr<QMenu> BuildEditContextMenu(const CLanguageTexts& texts, QObject* field,
                                            std::function<void(int)> onCommand) {
  using namespace EditCommandId;
  auto menu = std::make_unique<QMenu>();
  // Owned by the menu, so it goes with it.
  auto* insert = new QMenu(QString::fromStdU16String(texts.String(kInsertFileNameTitle)), menu.get());
  AddItems(*insert, texts, kInsertFileNameMenu, {InsertFileName, InsertFolder, InsertFilePath}, field, onCommand);
  menu->addMenu(insert);
  AddItems(*menu, texts, kEditContextMenu,
           {kSeparator, Undo, Redo, kSeparator, Cut, Copy, Paste, Delete, kSeparator, SelectAll}, field,
           onCommand);
  return menu;
}

QMenu* PopUpEditContextMenu(QWidget* field, QPoint globalPos, std::function<void(int)> onCommand) {
  QMenu* menu = BuildEditContextMenu(LanguageTextsOf(field), field, std::move(onCommand)).release();
  menu->setParent(field, menu->windowFlags()); // goes with the field at the latest
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(globalPos);
  return menu;
}

} // namespace zop
