// The editor's format settings: the colour categories of the syntax colouring and the
// font. For now the defaults only; the profile holds none yet.
#pragma once

#include "editor/shell/ShellTables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zop {

class CDocSettings {
public:
  CDocSettings();

  // Reads the settings from the profile; false while it holds none, which is always so far.
  bool LoadFromRegistry();
  // The eight default categories in their order; the current font becomes the default one.
  void SetDefaultCategories();

  std::vector<CATEGORYENTRY> m_categories;
  std::u16string m_strDefaultFaceName = u"Courier New";
  int m_nDefaultPointSize = 10;
  std::u16string m_strFaceName;
  int m_nPointSize = 0;
  std::uint32_t m_crText = 0;       // COLORREF
  std::uint32_t m_crBackground = 0; // COLORREF
};

// The find and replace state the editor views share.
struct CEditState {
  bool m_bFindOnly = true;
};

} // namespace zop
