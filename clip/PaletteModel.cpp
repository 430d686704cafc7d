/*
 * Keeps the palette's buttons apart from the configuration entries. SetEntries only stores the
 * paths; FillButtons must follow before the buttons show them. Assigning a macro goes the other
 * way, from the marked button into the entries, so that Entries gives what the button now holds.
 */
#include "clip/PaletteModel.h"

#include <algorithm>

namespace zop::clip {

namespace {

int ImageOf(const MacroRecord& macro) { return macro.image >= 0 ? macro.image : kFreeSlotImage; }

} // namespace

PaletteModel::PaletteModel() {
  for (int i = 0; i < kPaletteButtons; ++i)
    m_buttons.push_back({kFirstButtonCommand + i, {}, i, false});
}

void PaletteModel::FillButtons(std::vector<MacroRecord>& macros) {
  // Entries past the last button are ignored; with 3 entries, buttons 3 to 11 stay as they were.
  const std::size_t count = std::min(m_entries.size(), m_buttons.size());
  for (std::size_t i = 0; i < count; ++i) {
    PaletteButton& button = m_buttons[i];
    button.macroPath = m_entries[i];
    button.image = kFreeSlotImage;
    if (button.macroPath.empty())
      continue;
    auto found = std::find_if(macros.begin(), macros.end(),
                              [&](const MacroRecord& macro) { return macro.macroPath == button.macroPath; });
    if (found != macros.end()) {
      button.image = ImageOf(*found);
      found->paletteSlot = button.commandId;
    }
  }
}

void PaletteModel::MarkButton(int index) {
  if (index < 0 || index >= static_cast<int>(m_buttons.size()))
    return;
  for (std::size_t i = 0; i < m_buttons.size(); ++i)
    m_buttons[i].marked = static_cast<int>(i) == index;
}

int PaletteModel::MarkedButton() const {
  for (std::size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i].marked)
      return static_cast<int>(i);
  return -1;
}

bool PaletteModel::AssignMacroToMarkedButton(MacroRecord& macro) {
  const int index = MarkedButton();
  if (index < 0)
    return false;
  PaletteButton& button = m_buttons[index];
  button.image = ImageOf(macro);
  button.macroPath = macro.macroPath;
  macro.paletteSlot = macro.commandId;
  // The list may be too short for the marked button's index; one longer than twelve is not cut.
  if (m_entries.size() < static_cast<std::size_t>(kPaletteButtons))
    m_entries.resize(kPaletteButtons);
  m_entries[index] = macro.macroPath;
  return true;
}

} // namespace zop::clip
