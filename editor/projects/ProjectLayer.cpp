#include "editor/projects/ProjectLayer.h"

#include "editor/shell/FileChecks.h"
#include "editor/shell/ZopEditApp.h"

namespace zop {

bool CProjectLayer::OpenProject(CzopEditApp& app, const std::u16string& path) {
  if (!FileExists(path))
    return false;
  m_projectPath = path;
  app.WriteLastProjectPath(path);
  return true;
}

bool CProjectLayer::LoadDocSettings(CzopEditApp&) { return m_docSettings.LoadFromRegistry(); }

} // namespace zop
