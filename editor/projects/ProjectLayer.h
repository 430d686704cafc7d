// The projects layer as the application shell sees it (editor/shell/ProjectServices.h).
// For now a project is its file's path: opening keeps it, names it the last project and
// starts its file watch; the tree is the project pane's, which the frame hands in.
#pragma once

#include "editor/projects/DocSettings.h"
#include "editor/projects/DocumentTemplateSet.h"
#include "editor/projects/FileWatch.h"
#include "editor/projects/PaneWorkspace.h"
#include "editor/shell/ProjectServices.h"
#include "editor/shell/ReloadPrompt.h"

#include <QPointer>

#include <memory>

namespace zop {

class CProjectLayer final : public ProjectServices {
public:
  CProjectLayer();
  ~CProjectLayer() override;

  bool OpenProject(CzopEditApp& app, const std::u16string& path) override;
  // OpenProject without naming the last project: the path is kept and its watch starts.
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
  // The file watch stops and goes; the project is closed.
  void OnCloseDocument() override;
  // The workspace pane (its tree becomes the project tree) and the configuration pane.
  QDockWidget* CreatePane(int paneId, QWidget* parent) override;

  // The project pane's tree; it may go before the layer.
  void SetWorkspaceTree(CTreeWorkspace* tree);
  // Replaces the reload dialog (tests script it).
  void SetReloadPrompt(std::unique_ptr<ReloadPrompt> prompt) { m_reloadPrompt = std::move(prompt); }
  CFileWatch* GetFileWatch() const { return m_pFileWatch.get(); }

  CDocSettings& DocSettings() { return m_docSettings; }
  CEditState& EditState() { return m_editState; }

  int m_nAddedRoboFolder = 0; // non-zero: opening added the ROBO folder
  int m_nAddedDocuFolder = 0; // non-zero: opening added the DOCU folder

private:
  std::u16string m_projectPath;
  CDocSettings m_docSettings;
  CEditState m_editState;
  CDocumentTemplateSet m_templates;
  QPointer<CTreeWorkspace> m_tree;
  std::unique_ptr<CFileWatch> m_pFileWatch;
  std::unique_ptr<ReloadPrompt> m_reloadPrompt;
};

} // namespace zop
