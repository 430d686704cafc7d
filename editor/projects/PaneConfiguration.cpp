#include "editor/projects/PaneConfiguration.h"

namespace zop {

CPaneConfiguration::CPaneConfiguration(QWidget* parent) : QDockWidget(QStringLiteral("Configuration"), parent) {
  setObjectName(QStringLiteral("32405"));
  setWidget(new QWidget(this));
}

} // namespace zop
