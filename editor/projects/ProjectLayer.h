// The projects layer as the application shell sees it (editor/shell/ProjectServices.h).
// For now a project is its file's path: opening keeps it and names it the last project.
#pragma once

#include "editor/projects/DocSettings.h"
#include "editor/shell/ProjectServices.h"

namespace zop {

class CProjectLayer final : public ProjectServices {
public:
  bool OpenProject(CzopEditApp& app, const std::u16string& path) override;
  std::u16string OpenProjectPath() const override { return m_projectPath; }
  bool LoadDocSettings(CzopEditApp& app) override;
  void SetDefaultDocSettings() override { m_docSettings.SetDefaultCategories(); }

  CDocSettings& DocSettings() { return m_docSettings; }
  CEditState& EditState() { return m_editState; }

private:
  std::u16string m_projectPath;
  CDocSettings m_docSettings;
  CEditState m_editState;
};

} // namespace zop
