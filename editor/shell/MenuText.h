// Menus whose items come from text files beside the program: the project templates
// ("Templates/Create_Project_menu.txt"), the snippets the editor inserts and the scripts
// that replace its selection ("Clipboard/Insert_ZOP_menu.txt", "Replace_with_menu.txt").
// A line is a quoted label, a blank and a quoted path; in the submenu form a line with an
// empty quoted path is a heading that starts a submenu.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zop {

class CTextFileReporter;

struct MENUTEXTENTRY {
  int id = 0;           // base id + the line's index
  std::u16string label; // as in the file, a carriage return of the line included
  std::u16string path;  // as in the file, usually relative to its folder
  bool operator==(const MENUTEXTENTRY&) const = default;
};
using MenuTextEntries = std::vector<MENUTEXTENTRY>;

enum class MenuTextForm { Flat, Submenus };

// Where a menu file lies and how its menu is built.
struct MenuTextFile {
  std::u16string_view folder; // below the program's folder
  std::u16string_view fileName;
  int baseId;
  MenuTextForm form;
  bool skipFirstLine;
};

inline constexpr MenuTextFile kCreateProjectMenuFile{u"Templates", u"Create_Project_menu.txt", 33221,
                                                     MenuTextForm::Flat, true};
inline constexpr MenuTextFile kInsertMenuFile{u"Clipboard", u"Insert_ZOP_menu.txt", 34700,
                                              MenuTextForm::Submenus, true};
inline constexpr MenuTextFile kReplaceWithMenuFile{u"Clipboard", u"Replace_with_menu.txt", 33600,
                                                   MenuTextForm::Flat, true};

// One entry per line, ids baseId + the line's index. Lines end at line feeds, empty ones
// dropped; each is read as ending with a carriage return, so a bare-LF file gives the
// entries of its CR LF twin. A line is cut at runs of '"': the first field is the label,
// the third the path; a line without quotes is all label.
MenuTextEntries ParseMenuText(std::u16string_view text, int baseId);

// One item of a built menu; a popup has id 0 and holds items.
struct MenuTextItem {
  int id = 0;
  std::u16string text; // the label without the line's carriage return
  std::vector<MenuTextItem> items;
  bool operator==(const MenuTextItem&) const = default;
};

// The items of the menu: in the flat form one per entry with its id; in the submenu form
// a popup per heading holding the entries below it, ids counted from baseId + 1 with one
// for each heading. Lines that are a lone carriage return, and entries before the first
// heading, give nothing.
std::vector<MenuTextItem> LayoutMenuText(const MenuTextEntries& entries, int baseId, MenuTextForm form);

// The entry a command of the list stands for: entries[commandId - (baseId + 1)]; null
// outside the list.
const MENUTEXTENTRY* FindMenuTextEntry(const MenuTextEntries& entries, int baseId, int commandId);

// programFolder + file's folder + "/" + file's name.
std::u16string MenuTextFilePath(const std::u16string& programFolder, const MenuTextFile& file);

struct MenuTextRead {
  bool ok = false; // false when the file is missing or cannot be read
  MenuTextEntries entries;
};

// The entries of the menu file, the first line's dropped when the file says so. An
// unreadable file goes to the reporter (may be null); a missing one is reported nowhere.
MenuTextRead ReadMenuTextFile(const std::u16string& programFolder, const MenuTextFile& file,
                              CTextFileReporter* reporter);

} // namespace zop
