// zopEdit's main window: the menu bar, the toolbar and the status bar built from the
// command table, the seven docking panes and their layouts, the command handlers of the
// View and Help menus, the registered messages it answers and its closing. What belongs
// to other windows reaches it through seams: the editor area's active view, the pane
// classes (a factory), the floating rectangle, the language switch, the URL opener and
// the end of a running generation.
#pragma once

#include "editor/shell/ActiveViewSource.h"
#include "editor/shell/AppServices.h"
#include "editor/shell/FloatingRect.h"
#include "editor/shell/PaneLayouts.h"

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QMenu;
class QToolBar;

namespace zop {

class CEditorAreaFacts;
class CFrameStatusBar;
class COutsideChanges;
class EditorGroups;
class ProjectServices;
struct ErrorRecordView;
class CommandRegistry;
class CommandRouter;
class UrlOpener;

// The generation timer: the Stop button blinks while it runs.
inline constexpr int kGenerationTimer = 35852;
inline constexpr int kGenerationTimerMs = 250;
inline constexpr int kCommandStart = 32984;
inline constexpr int kCommandStop = 32975;
inline constexpr int kCommandNewProject = 32887;

class CMainFrame : public QMainWindow, public EditorGroupRects, public AppServicesHolder {
  Q_OBJECT
public:
  // app: the application object that makes the frame (texts, profile, screen, boxes,
  // projects); the windows inside the frame reach it through App.
  explicit CMainFrame(AppServices& app, const PaneFactory& makePane = MakePlainPane);
  ~CMainFrame() override;

  AppServices& App() const override { return m_app; }

  // The seams; an unset one does nothing (the view source: no active view). The language
  // switch is SwitchLanguage and ReloadBars until another is set.
  void SetActiveViewSource(ActiveViewSource* source) { m_activeView = source; }
  void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
  void SetLanguageSwitch(std::function<void(int language)> switchLanguage) {
    m_switchLanguage = std::move(switchLanguage);
  }
  void SetFloatingRect(std::function<QRect(QDockWidget&)> floatingRect) { m_floatingRect = std::move(floatingRect); }
  // Runs at closing, after "EntryStartPage" is written: ends a running generation.
  void SetCloseHook(std::function<void()> hook) { m_closeHook = std::move(hook); }

  // The editor area: its groups become the central widget and the active view's source,
  // and files changed outside are checked against their documents.
  void SetEditorGroups(std::unique_ptr<EditorGroups> groups, ProjectServices& projects);
  EditorGroups* Groups() const { return m_groups.get(); }
  bool HasActiveDocument() const override;
  std::optional<WindowRect> ActiveTabRect(int group) const override;

  QDockWidget* Pane(PaneId id) const { return m_layouts->Pane(id); }
  CPaneLayouts& Layouts() { return *m_layouts; }
  CommandRegistry& Commands() { return *m_commands; }
  CommandRouter& Router() { return *m_router; }
  QToolBar* ToolBar() const { return m_toolBar; }
  CFrameStatusBar* FrameStatusBar() const { return m_statusBar; }

  // A command as the menus, toolbar and accelerators give it; true when handled.
  bool OnCommand(int command);
  void SetLayout(int layout) { m_layouts->SetLayout(layout); }
  int CurrentLayout() const { return m_layouts->CurrentLayout(); }

  // Menus, toolbar and status bar again in the application's current language.
  void ReloadBars();
  // The toolbar's update handlers, the line indicator and the title.
  void UpdateCommandUi();
  void OnUpdateFrameTitle();
  // The close command's state: disabled on a folder view; unchanged without a view.
  void UpdateFileCloseCommand(QAction& action) const;

  // Moves every floating pane to its floating rectangle.
  void PlaceFloatingPanes();
  // Shows the pane, raised; with floatPane a docked one floats: taken out of its tab
  // group, or, docked alone, at its floating rectangle.
  void ShowPaneInFront(QDockWidget& pane, bool floatPane);

  // The context menu of the editor tabs (save, close, tab groups, moves), its items
  // updated; OnShowMDITabContextMenu shows it at globalPos and runs the chosen command.
  std::unique_ptr<QMenu> TabContextMenu();
  void OnShowMDITabContextMenu(const QPoint& globalPos);
  // Full screen on and off; Escape leaves it.
  void OnViewFullScreen();

  void OnViewStartPage();
  void OnAddedRoboDokuFolder();
  void OnHelpLocal();
  void OnHelpManual();
  // The address of the string (33080 online help, 33081 product, 33082 vendor).
  void OpenWebAddress(int stringId);

  // The generation timer and the Stop button's blink.
  void StartGenerationTimer();
  void OnTimer(int timer);
  void OnGenerationTerminate();
  const QTimer& GenerationTimer() const { return m_generationTimer; }
  bool StopImageShown() const { return m_bStopImageShown; }
  const QIcon& StartImage() const { return m_imageStart; }
  const QIcon& StopImage() const { return m_imageStop; }
  void SetStartStopImages(const QIcon& start, const QIcon& stop);

  // After the help pane showed a generation error's page: help shown, generation shown
  // and in front, the window on top. Opening the record's files is the caller's.
  void ShowPanesAfterGenerationError();
  // The help pane showed an error's page: the record's source files open at their lines
  // (a placeholder names no file), then the panes as above.
  void OnGenerationErrorShown(const ErrorRecordView& record);
  // The open-documents check of the editor area is called from these.
  void OnFileModifiedOutside(const QPointer<QObject>& document);
  void OnFileDeletedOutside(const QPointer<QObject>& document);
  // A new project's run has ended: the project at path opens here, or in a new zopEdit
  // when this one holds a project.
  void OnOpenGeneratedProject(const std::u16string& path);

  // How often the frame saw "AddedRoboDokuFolder", and a mouse press of its own.
  int AddedRoboDokuFolderCount() const { return m_addedRoboDokuFolder; }
  int PressCount() const { return m_presses; }

protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void RegisterHandlers();
  void ConnectMenuHooks();
  void TogglePane(PaneId id);
  void ShowPane(QDockWidget& pane, bool show);
  ActiveViewFacts ActiveView() const;

  AppServices& m_app;
  std::unique_ptr<EditorGroups> m_groups;
  std::unique_ptr<CEditorAreaFacts> m_areaFacts;
  std::unique_ptr<COutsideChanges> m_outsideChanges;
  std::unique_ptr<CPaneLayouts> m_layouts;
  CommandRegistry* m_commands = nullptr; // children of the frame
  std::unique_ptr<CommandRouter> m_router;
  QToolBar* m_toolBar = nullptr;
  CFrameStatusBar* m_statusBar = nullptr;
  ActiveViewSource* m_activeView = nullptr; // not owned
  std::unique_ptr<UrlOpener> m_urlOpener;
  std::function<void(int)> m_switchLanguage;
  std::function<QRect(QDockWidget&)> m_floatingRect;
  std::function<void()> m_closeHook;
  QTimer m_generationTimer;
  QTimer m_idleUpdate;
  QIcon m_imageStart, m_imageStop;
  bool m_bStopImageShown = true; // the blink's phase: the Stop image is shown
  int m_addedRoboDokuFolder = 0;
  int m_presses = 0;
};

} // namespace zop
