// The submenu "Einfügen Dateiname" (string 33123) of the edit controls' and the editor's
// context menus: insert the name (35706), the folder (35707) or the whole path (35708) of
// a file chosen in a dialog (CzopEditApp::AskFileNameToInsert).
#pragma once

class QMenu;

namespace zop {

class CLanguageTexts;

inline constexpr int kInsertFileNameCommands[] = {35706, 35707, 35708};

// Puts the submenu first in target, its actions carrying their commands as data; the
// submenu belongs to target.
QMenu* InsertResourceSubMenu(QMenu& target, const CLanguageTexts& texts);

} // namespace zop
