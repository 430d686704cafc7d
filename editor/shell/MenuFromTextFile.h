// Qt menus filled from the menu text files (MenuText.h): each item's QAction carries its
// command id as data.
#pragma once

#include "editor/shell/MenuText.h"

#include <string>

class QAction;
class QMenu;

namespace zop {

class CTextFileReporter;

// entries becomes the file's entries (none when it is missing or unreadable) and their
// items are appended to menu. False, menu unchanged, when the file is missing or cannot
// be read (the reporter, may be null, has told the user).
bool BuildMenuFromTextFile(QMenu& menu, const std::u16string& programFolder, const MenuTextFile& file,
                           MenuTextEntries& entries, CTextFileReporter* reporter);

// The command id an action of such a menu stands for; 0 for any other action.
int MenuTextCommandId(const QAction& action);

// item (the project menu's "&Neu") becomes a submenu of the file's items, built anew on
// every call; when the file gives no item it is a plain command again. The submenu is a
// child of owner. True when item holds a submenu.
bool AttachMenuFromTextFile(QAction& item, QMenu& owner, const std::u16string& programFolder,
                            const MenuTextFile& file, MenuTextEntries& entries, CTextFileReporter* reporter);

} // namespace zop
