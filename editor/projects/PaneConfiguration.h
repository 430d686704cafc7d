// The robot-configuration pane, for now an empty pane "Configuration" that holds the
// active robot's document, which the robot run reads.
#pragma once

#include "editor/projects/RoboDoc.h"
#include "editor/shell/MyPane.h"

namespace zop {

class CPaneConfiguration final : public CMyPane {
  Q_OBJECT
public:
  explicit CPaneConfiguration(QWidget* parent = nullptr);

  CRoboDoc& RoboDoc() { return m_roboDoc; }
  const CRoboDoc& RoboDoc() const { return m_roboDoc; }
  // Shows the robot file at path: its document is read again; an empty path or a file
  // that cannot be read leaves the pane without a robot.
  bool LoadRobot(const std::u16string& path);

  void FillConfigurationList() {}
  // No robot shown.
  void ClearConfiguration() { m_roboDoc.Clear(); }

private:
  CRoboDoc m_roboDoc;
};

} // namespace zop
