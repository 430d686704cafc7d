// What the application shell asks of the projects layer above it, which installs an
// implementation at start (apps/zopEdit): opening a project and the editor's format
// settings.
#pragma once

#include <string>

namespace zop {

class CzopEditApp;

class ProjectServices {
public:
  virtual ~ProjectServices() = default;
  // Opens the project file at the absolute path; false when it cannot be opened.
  virtual bool OpenProject(CzopEditApp& app, const std::u16string& path) = 0;
  // The path of the open project; "" when none is open.
  virtual std::u16string OpenProjectPath() const = 0;
  // The editor's format settings from the profile; false when it holds none.
  virtual bool LoadDocSettings(CzopEditApp& app) = 0;
  virtual void SetDefaultDocSettings() = 0;
};

} // namespace zop
