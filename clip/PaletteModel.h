// The palette without its window: twelve buttons, the configuration entries they come
// from, the marked button, and which image each button shows.
#pragma once

#include "clip/MacroList.h"
#include "clip/PaletteConfig.h"

#include <string>
#include <vector>

namespace zop::clip {

constexpr int kFirstButtonCommand = 33901;
// Images of the palette's list: 0 to 11 the buttons' own pictures, then the free-slot
// picture; the strip is in the list twice, so the free-slot image is 25 and the macro
// icons follow it.
constexpr int kFreeSlotImage = 25;
constexpr int kFirstMacroImage = 26;

struct PaletteButton {
  int commandId = 0;
  std::u16string macroPath; // empty: a free button
  int image = 0;
  bool marked = false;
};

class PaletteModel {
public:
  PaletteModel();

  const std::vector<PaletteButton>& Buttons() const { return m_buttons; }
  const std::vector<std::u16string>& Entries() const { return m_entries; }
  void SetEntries(std::vector<std::u16string> entries) { m_entries = std::move(entries); }

  // Each button that has an entry takes its path; its image is that of the first macro
  // with exactly that path, else the free-slot image. Found macros are on that button.
  void FillButtons(std::vector<MacroRecord>& macros);

  // The button at index becomes the only marked one; an index outside clears no mark.
  void MarkButton(int index);
  // -1 when no button is marked.
  int MarkedButton() const;

  // The macro goes on the marked button (none: nothing), with its own image or, when its
  // icon failed, the free-slot image. The configuration entries are padded to twelve
  // first. False when nothing changed.
  bool AssignMacroToMarkedButton(MacroRecord& macro);

private:
  std::vector<PaletteButton> m_buttons;
  std::vector<std::u16string> m_entries;
};

// A macro is checked in the menu when it is on a button.
inline bool IsOnPalette(const MacroRecord& macro) { return macro.paletteSlot != kNoPaletteSlot; }

} // namespace zop::clip
