#include "editor/projects/PaneConfiguration.h"

namespace zop {

CPaneConfiguration::CPaneConfiguration(QWidget* parent) : CMyPane(32405, u"Configuration", parent) {
  setWidget(new QWidget(this));
}

bool CPaneConfiguration::LoadRobot(const std::u16string& path) {
  if (path.empty()) {
    ClearConfiguration();
    return false;
  }
  return m_roboDoc.OnOpenDocument(path);
}

} // namespace zop
