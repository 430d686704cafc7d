#include "editor/projects/ProjectLayer.h"

#include "editor/projects/DlgReloadFile.h"
#include "editor/projects/PaneConfiguration.h"
#include "editor/projects/PaneWorkspace.h"
#include "editor/shell/FileChecks.h"
#include "editor/shell/ZopEditApp.h"

namespace zop {

CProjectLayer::CProjectLayer() : m_reloadPrompt(std::make_unique<CDialogReloadPrompt>()) {}

CProjectLayer::~CProjectLayer() = default;

bool CProjectLayer::OpenProject(CzopEditApp& app, const std::u16string& path) {
  if (const std::optional<bool> elsewhere = app.OpenProjectElsewhere(path))
    return *elsewhere;
  if (!OpenProjectFile(path))
    return false;
  app.WriteLastProjectPath(path);
  return true;
}

bool CProjectLayer::OpenProjectFile(const std::u16string& path) {
  if (!FileExists(path))
    return false;
  if (!m_projectPath.empty())
    OnCloseDocument();
  m_projectPath = path;
  m_pFileWatch = std::make_unique<CFileWatch>();
  return true;
}

void CProjectLayer::OnCloseDocument() {
  if (m_pFileWatch) {
    m_pFileWatch->Stop();
    m_pFileWatch.reset();
  }
  m_projectPath.clear();
  m_nAddedRoboFolder = 0;
  m_nAddedDocuFolder = 0;
}

bool CProjectLayer::LoadDocSettings(CzopEditApp&) { return m_docSettings.LoadFromRegistry(); }

WorkspaceTree* CProjectLayer::Tree() { return m_tree.data(); }

void CProjectLayer::SetWorkspaceTree(CTreeWorkspace* tree) { m_tree = tree; }

QDockWidget* CProjectLayer::CreatePane(int paneId, QWidget* parent) {
  if (paneId == 32402) {
    auto* pane = new CPaneWorkspace(parent);
    SetWorkspaceTree(&pane->Tree());
    return pane;
  }
  if (paneId == 32405)
    return new CPaneConfiguration(parent);
  return nullptr;
}

} // namespace zop
