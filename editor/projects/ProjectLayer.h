// The projects layer as the application shell sees it (editor/shell/ProjectServices.h).
// Opening reads the project document, names the tree's root after it, starts its file
// watch and hands its active robot to the configuration pane; the panes are the frame's,
// made here.
#pragma once

#include "editor/projects/DocSettings.h"
#include "editor/projects/DocumentTemplateSet.h"
#include "editor/projects/FileWatch.h"
#include "editor/projects/PaneConfiguration.h"
#include "editor/projects/PaneWorkspace.h"
#include "editor/projects/ZopEditWorkspaceDoc.h"
#include "editor/shell/ProjectServices.h"
#include "editor/shell/ReloadPrompt.h"

#include <QPointer>

#include <memory>

namespace zop {

class CProjectLayer final : public ProjectServices {
public:
  CProjectLayer();
  ~CProjectLayer() override;

  // A project open before is closed first. A file that cannot be read as a project leaves
  // no project open, the tree with its root "Workspace" alone, and the path out of the
  // recent list.
  bool OpenProject(CzopEditApp& app, const std::u16string& path) override;
  // A project by its path alone, without a document (the layer's own tests): the path is
  // kept and its watch starts.
  bool OpenProjectFile(const std::u16string& path);
  std::u16string OpenProjectPath() const override { return m_projectPath; }
  bool LoadDocSettings(CzopEditApp& app) override;
  void SetDefaultDocSettings() override { m_docSettings.SetDefaultCategories(); }

  DocumentTemplates* Templates() override { return &m_templates; }
  WorkspaceTree* Tree() override;
  FileWatchControl* FileWatch() override { return m_pFileWatch.get(); }
  ReloadPrompt* Reload() override { return m_reloadPrompt.get(); }
  bool AddedRoboFolder() const override { return m_nAddedRoboFolder != 0; }
  bool AddedDocuFolder() const override { return m_nAddedDocuFolder != 0; }
  // A running generation ends, the file watch stops and goes, the project is closed: the
  // tree keeps its root "Workspace" alone and the configuration pane shows no robot.
  void OnCloseDocument() override;
  const WorkspaceFileItem* GetActiveRobotItem() const override;
  const RobotDocument* ActiveRobotDocument() const override;
  bool SaveProject() override;
  bool IsProjectModified() const override { return m_pProjectDoc && m_pProjectDoc->IsModified(); }
  // The project pane takes the command's kind for the time of its call.
  void AddFileToGroup(int command, bool newFile) override;
  GenerationOutputView* OpenGenerationView(QWidget* parent) override;
  CzopEditWorkspaceDoc* ProjectDocument() const { return m_pProjectDoc.get(); }
  // The workspace pane (its tree becomes the project tree) and the configuration pane.
  QDockWidget* CreatePane(int paneId, QWidget* parent) override;

  // The project pane's tree and the configuration pane; they may go before the layer.
  void SetWorkspaceTree(CTreeWorkspace* tree);
  void SetWorkspacePane(CPaneWorkspace* pane);
  void SetConfigurationPane(CPaneConfiguration* pane) { m_configuration = pane; }
  // Replaces the reload dialog (tests script it).
  void SetReloadPrompt(std::unique_ptr<ReloadPrompt> prompt) { m_reloadPrompt = std::move(prompt); }
  CFileWatch* GetFileWatch() const { return m_pFileWatch.get(); }

  CDocSettings& DocSettings() { return m_docSettings; }
  CEditState& EditState() { return m_editState; }

  int m_nAddedRoboFolder = 0; // non-zero: opening added the ROBO folder
  int m_nAddedDocuFolder = 0; // non-zero: opening added the DOCU folder

private:
  std::u16string m_projectPath;
  std::unique_ptr<CzopEditWorkspaceDoc> m_pProjectDoc;
  QPointer<CPaneConfiguration> m_configuration;
  CDocSettings m_docSettings;
  CEditState m_editState;
  CDocumentTemplateSet m_templates;
  QPointer<CTreeWorkspace> m_tree;
  QPointer<CPaneWorkspace> m_workspace;
  std::unique_ptr<CFileWatch> m_pFileWatch;
  std::unique_ptr<ReloadPrompt> m_reloadPrompt;
};

} // namespace zop
