// What the application shell asks of the projects layer above it, which installs an
// implementation at start (apps/zopEdit): opening a project, the editor's format
// settings, and the documents, tree, file watch and reload question of the open project.
#pragma once

#include <string>

class QDockWidget;
class QWidget;

namespace zop {

class CzopEditApp;
class DocumentTemplates;
class FileWatchControl;
class GenerationOutputView;
class ReloadPrompt;
class RobotDocument;
class WorkspaceTree;
struct WorkspaceFileItem;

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

  // The templates documents open through; null when there are none.
  virtual DocumentTemplates* Templates() { return nullptr; }
  // The project tree; null when there is none.
  virtual WorkspaceTree* Tree() { return nullptr; }
  // The open project's file watch; null when no project is open or nothing is watched.
  virtual FileWatchControl* FileWatch() { return nullptr; }
  // The question about files changed outside; null answers "no for all".
  virtual ReloadPrompt* Reload() { return nullptr; }
  // Whether opening the project added its ROBO and DOCU folders.
  virtual bool AddedRoboFolder() const { return false; }
  virtual bool AddedDocuFolder() const { return false; }
  // The pane of the main window with the show command paneId that this layer makes (the
  // workspace and the robot configuration); null for another.
  virtual QDockWidget* CreatePane(int paneId, QWidget* parent) {
    (void)paneId;
    (void)parent;
    return nullptr;
  }
  // Closes the open project: a running generation is ended, its file watch stops and goes.
  virtual void OnCloseDocument() {}

  // The robot file that is active in the open project; null when there is none.
  virtual const WorkspaceFileItem* GetActiveRobotItem() const { return nullptr; }
  // The robot the configuration pane holds; null when there is no pane.
  virtual const RobotDocument* ActiveRobotDocument() const { return nullptr; }
  // Writes the open project's file again; false when none is open or writing failed.
  virtual bool SaveProject() { return false; }
  // Whether the open project has changes its file does not hold yet.
  virtual bool IsProjectModified() const { return false; }
  // A file added to a group of the project, of the kind command stands for (33301 to
  // 33306 new, 33320 to 33327 existing files): newFile makes it from its template, else
  // the user chooses it.
  virtual void AddFileToGroup(int command, bool newFile) {
    (void)command;
    (void)newFile;
  }
  // A new, empty generation output view, a child of parent; null when none can be made.
  virtual GenerationOutputView* OpenGenerationView(QWidget* parent) {
    (void)parent;
    return nullptr;
  }
};

} // namespace zop
