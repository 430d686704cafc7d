// A software robot as the robot run sees it: the robot file the configuration pane holds,
// its configurations and what a run of one of them needs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zop {

struct ROBOARGUMENT {
  std::u16string name;
  std::u16string value;
};

// One named configuration; active is "yes" for the active one.
struct ROBOCONFIGURATION {
  std::u16string name;
  std::u16string cycleTime;
  std::u16string active = u"no";
  std::vector<ROBOARGUMENT> arguments;
};

class RobotDocument {
public:
  virtual ~RobotDocument() = default;
  // The robot file's path; "" when none is loaded.
  virtual std::u16string GetPathName() const = 0;
  // The first configuration whose active text is exactly "yes".
  virtual std::optional<ROBOCONFIGURATION> GetActiveConfiguration() const = 0;
  // The arguments as name="value" pairs for zopGen's command line, "%CD%" in values
  // replaced by folder.
  virtual std::u16string BuildArgumentString(const ROBOCONFIGURATION& configuration,
                                             const std::u16string& folder) const = 0;
  // The absolute path of the robot's MAIN script.
  virtual std::u16string GetMainScriptPath() const = 0;
};

} // namespace zop
