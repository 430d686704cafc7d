// A robot file (.zopRobo), for now the smallest reader: the MAIN script's path as written
// and the configurations with their arguments, in file order.
#pragma once

#include "editor/shell/RobotDocument.h"

#include <string>
#include <vector>

namespace zop {

class CRoboDoc final : public RobotDocument {
public:
  // Reads the robot file; false, and the document empty, when it cannot be read, is no
  // XML or holds an argument before any configuration.
  bool OnOpenDocument(const std::u16string& path);
  // Empty again: no file, no configurations.
  void Clear();

  std::u16string GetPathName() const override { return path_; }
  std::optional<ROBOCONFIGURATION> GetActiveConfiguration() const override;
  // Each value is quoted so that zopGen gets it unchanged after the Windows split.
  std::u16string BuildArgumentString(const ROBOCONFIGURATION& configuration,
                                     const std::u16string& folder) const override;
  // The robot file's folder, "/" and the main path as written.
  std::u16string GetMainScriptPath() const override;

  const std::u16string& MainPath() const { return mainPath_; }
  const std::vector<ROBOCONFIGURATION>& Configurations() const { return configurations_; }

private:
  std::u16string path_;
  std::u16string mainPath_;
  std::vector<ROBOCONFIGURATION> configurations_;
};

} // namespace zop
