// The robot-configuration pane, for now an empty dock "Configuration".
#pragma once

#include <QDockWidget>

namespace zop {

class CPaneConfiguration final : public QDockWidget {
  Q_OBJECT
public:
  explicit CPaneConfiguration(QWidget* parent = nullptr);

  void FillConfigurationList() {}
  void ClearConfiguration() {}
};

} // namespace zop
