// The robot-configuration pane, for now an empty pane "Configuration".
#pragma once

#include "editor/shell/MyPane.h"

namespace zop {

class CPaneConfiguration final : public CMyPane {
  Q_OBJECT
public:
  explicit CPaneConfiguration(QWidget* parent = nullptr);

  void FillConfigurationList() {}
  void ClearConfiguration() {}
};

} // namespace zop
