#include "editor/projects/DocSettings.h"

namespace zop {

CDocSettings::CDocSettings() { SetDefaultCategories(); }

bool CDocSettings::LoadFromRegistry() { return false; }

void CDocSettings::SetDefaultCategories() {
  m_categories.assign(std::begin(DefaultCategoryTable), std::end(DefaultCategoryTable));
  m_strFaceName = m_strDefaultFaceName;
  m_nPointSize = m_nDefaultPointSize;
  m_crText = m_categories.front().textColour;
  m_crBackground = m_categories.front().backgroundColour;
}

} // namespace zop
