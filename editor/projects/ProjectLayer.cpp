#include "editor/projects/ProjectLayer.h"

#include "editor/projects/DlgReloadFile.h"
#include "editor/projects/GenerationDoc.h"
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
  if (!m_projectPath.empty())
    OnCloseDocument();
  auto document = std::make_unique<CzopEditWorkspaceDoc>(app);
  const bool read = document->OnOpenDocument(path);
  if (m_tree)
    m_tree->ResetItems();
  if (!read) {
    if (m_configuration) {
      m_configuration->ClearConfiguration();
      m_configuration->FillConfigurationList();
    }
    app.RemoveFromRecentFileList(path);
    return false;
  }
  m_pProjectDoc = std::move(document);
  m_projectPath = m_pProjectDoc->GetProjectPath();
  m_pFileWatch = std::make_unique<CFileWatch>();
  if (m_tree)
    m_tree->SetRootText(m_pProjectDoc->GetTitle());
  app.WriteNewWorkspaceFolder(m_pProjectDoc->GetProjectFolder());
  if (m_configuration) {
    const CWSFileItem* robot = m_pProjectDoc->GetActiveRobotItem();
    m_configuration->LoadRobot(robot ? robot->fullPath : u"");
    m_configuration->FillConfigurationList();
  }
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
  if (m_pProjectDoc) {
    m_pProjectDoc->OnCloseDocument();
    m_pProjectDoc.reset();
    if (m_tree)
      m_tree->ResetItems();
    if (m_configuration)
      m_configuration->ClearConfiguration();
  }
  if (m_pFileWatch) {
    m_pFileWatch->Stop();
    m_pFileWatch.reset();
  }
  m_projectPath.clear();
  m_nAddedRoboFolder = 0;
  m_nAddedDocuFolder = 0;
}

bool CProjectLayer::LoadDocSettings(CzopEditApp&) { return m_docSettings.LoadFromRegistry(); }

const WorkspaceFileItem* CProjectLayer::GetActiveRobotItem() const {
  return m_pProjectDoc ? m_pProjectDoc->GetActiveRobotItem() : nullptr;
}

const RobotDocument* CProjectLayer::ActiveRobotDocument() const {
  return m_configuration ? &m_configuration->RoboDoc() : nullptr;
}

bool CProjectLayer::SaveProject() {
  return m_pProjectDoc && m_pProjectDoc->OnSaveDocument(m_pProjectDoc->GetProjectPath());
}

GenerationOutputView* CProjectLayer::OpenGenerationView(QWidget* parent) {
  auto document = std::make_unique<CGenerationDoc>();
  auto* view = static_cast<CGenerationView*>(document->CreateView(parent));
  view->AdoptDocument(std::move(document));
  return view;
}

WorkspaceTree* CProjectLayer::Tree() { return m_tree.data(); }

void CProjectLayer::SetWorkspaceTree(CTreeWorkspace* tree) { m_tree = tree; }

void CProjectLayer::SetWorkspacePane(CPaneWorkspace* pane) {
  m_workspace = pane;
  SetWorkspaceTree(pane ? &pane->Tree() : nullptr);
}

void CProjectLayer::AddFileToGroup(int command, bool newFile) {
  if (!m_workspace)
    return;
  m_workspace->m_nCommandId = command;
  m_workspace->AddFileToGroup(newFile);
  m_workspace->m_nCommandId = -1;
}

QDockWidget* CProjectLayer::CreatePane(int paneId, QWidget* parent) {
  if (paneId == 32402) {
    auto* pane = new CPaneWorkspace(parent);
    SetWorkspacePane(pane);
    return pane;
  }
  if (paneId == 32405) {
    auto* pane = new CPaneConfiguration(parent);
    SetConfigurationPane(pane);
    return pane;
  }
  return nullptr;
}

} // namespace zop
