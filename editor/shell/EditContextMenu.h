// The context menu of zopEdit's edit fields: the insert-file-name popup (menu 379 under
// string 33123) on top, then the edit commands of menu 238, each action carrying its
// command id as data. The fields carry the commands out themselves (EditCommandId).
#pragma once

#include "editor/shell/LanguageTexts.h"

#include <QMenu>

#include <functional>
#include <memory>

namespace zop {

namespace EditCommandId {
inline constexpr int Undo = 57643;
inline constexpr int Redo = 57644;
inline constexpr int Cut = 57635;
inline constexpr int Copy = 57634;
inline constexpr int Paste = 57637;
inline constexpr int Delete = 32951;
inline constexpr int SelectAll = 57642;
inline constexpr int InsertFileName = 35706;
inline constexpr int InsertFolder = 35707;
inline constexpr int InsertFilePath = 35708;
} // namespace EditCommandId

inline constexpr int kEditContextMenu = 238;
inline constexpr int kInsertFileNameMenu = 379;
inline constexpr int kInsertFileNameTitle = 33123;

// True for 35706, 35707 and 35708.
bool IsInsertFileNameCommand(int commandId);

// The menu; every chosen item calls onCommand with its id while field exists. The menu
// is the caller's.
std::unique_ptr<QMenu> BuildEditContextMenu(const CLanguageTexts& texts, QObject* field,
                                            std::function<void(int)> onCommand);
// The menu on screen at globalPos, a child of field that deletes itself when closed; in
// the texts of the application behind the field's window (LanguageTextsOf).
QMenu* PopUpEditContextMenu(QWidget* field, QPoint globalPos, std::function<void(int)> onCommand);

} // namespace zop
