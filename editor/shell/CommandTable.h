// The main window's commands as compiled data: the menu bar of resource 116, the main
// toolbar and the accelerators. Texts come from the language table by these ids.
#pragma once

#include <span>

namespace zop {

inline constexpr int kMainMenuResource = 116;

enum class MenuEntryKind : int {
  Popup,     // opens a submenu; its title is the popup text at its position
  Item,      // a command
  Separator,
  End,       // closes the innermost popup
};

struct MenuEntry {
  MenuEntryKind kind = MenuEntryKind::Item;
  int command = 0; // Item only
};

// A toolbar slot: a command, or 0 for a separator.
inline constexpr int kToolBarSeparator = 0;

struct Accelerator {
  int command = 0;
  const char16_t* keys = nullptr; // QKeySequence portable text, "Ctrl+A"
};

// The menu bar in order; every Popup has its End.
std::span<const MenuEntry> MainMenuEntries();
// The main toolbar's slots in order.
std::span<const int> MainToolBarSlots();
// The keyboard accelerators; a command may have several.
std::span<const Accelerator> MainAccelerators();

} // namespace zop
