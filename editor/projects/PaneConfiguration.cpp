#include "editor/projects/PaneConfiguration.h"

namespace zop {

CPaneConfiguration::CPaneConfiguration(QWidget* parent) : CMyPane(32405, u"Configuration", parent) {
  setWidget(new QWidget(this));
}

} // namespace zop
