// zopEdit's application object: the start-up, the profile entries, the language texts,
// the services every window uses and the hooks into the event loop. It sits beside the
// QApplication; exactly one exists while zopEdit runs, and theApp points to it. The
// windows below it know it as AppServices only.
#pragma once

#include "editor/shell/AppServices.h"
#include "editor/shell/DocTemplate.h"
#include "editor/shell/EditorTextFileReporter.h"
#include "editor/shell/FileMessages.h"
#include "editor/shell/FilePrompt.h"
#include "editor/shell/GeneratorCommandLine.h"
#include "editor/shell/LanguageTexts.h"
#include "editor/shell/MenuText.h"
#include "editor/shell/NewProjectPath.h"
#include "editor/shell/NodeKind.h"
#include "editor/shell/PageSetupPrompt.h"
#include "editor/shell/ProcessStarter.h"
#include "editor/shell/ProjectServices.h"
#include "editor/shell/RegisteredMessages.h"
#include "editor/shell/ScreenInfo.h"
#include "foundation/Clock.h"
#include "foundation/MessageSink.h"

#include <QFont>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace zop {

class CAppProfile;
class CContextMenuManager;
class CInstanceBus;
class CommandRegistry;
class CMainFrame;
class CMRUFileButton;
class CMyRecentFileList;
class CPaneGeneration;
class CommandRegistry;
class CSplashWnd;
class EditorDocument;
struct ShellCommandLine;
struct InstanceMessage;

// What start-up is given: the process's facts and the seams. An empty or null field
// takes the real one.
struct AppSetup {
  std::vector<std::u16string> arguments; // without the program name
  std::u16string programFile;            // the executable, "/" form
  std::u16string profilePath;            // the INI file of the profile
  std::u16string documentsFolder;        // the user's documents folder
  std::vector<std::u16string> uiLanguages;
  std::unique_ptr<MessageSink> sink;
  std::unique_ptr<FilePrompt> prompt;
  std::unique_ptr<ScreenInfo> screen;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<ProjectServices> projects;
  std::unique_ptr<ProcessStarter> starter; // starts a second zopEdit
  std::unique_ptr<PageSetupPrompt> pageSetup;
  bool installCrashHandler = true;
};

class CzopEditApp : public QObject, public AppServices {
  Q_OBJECT
public:
  explicit CzopEditApp(AppSetup setup);
  ~CzopEditApp() override;

  // The start-up; false ends the program before its event loop: after a hand-over (then
  // HandedOver) or a failure.
  bool InitInstance();
  // Start-up found the wanted project open in another instance and brought that one to
  // the front.
  bool HandedOver() const { return m_bHandedOver; }
  // The end of the program: the shared fonts go.
  int ExitInstance();
  // Once, at the first idle moment after start-up: the frame maximised at (0, 0).
  void OnIdle();
  bool OnInstanceMessage(const InstanceMessage& message);

  // The chosen file's name (35706), folder with "/" (35707) or whole path (35708);
  // "" for another id or when cancelled.
  std::u16string AskFileNameToInsert(int commandId) override;
  // Help, About (command 57664): the About box, modal.
  void OnAppAbout() override;

  std::u16string GetNewWorkspaceFolder() const;
  void WriteNewWorkspaceFolder(const std::u16string& folder);
  std::u16string GetLastProjectPath() const;
  void WriteLastProjectPath(const std::u16string& path);
  void InitProfileDefaults();
  void OpenLastProject();
  bool CreateSharedFonts();

  // Starts zopGen in the program folder for a run of runKind (GeneratorCommandLine.h):
  // every modified editor document and the open project are written first, and the run's
  // output fills a new view in the generation pane. When the output has ended,
  // afterMessage goes to afterWindow with a copy of *afterText (null: ""). False, after
  // the user was told, when zopGen did not start.
  bool LaunchGenerator(const std::u16string& script, RunKind runKind, const std::u16string& templateScript,
                       const std::u16string& drive, const std::u16string& folder, const std::u16string& name,
                       const std::u16string& extension, const std::u16string& extraArguments,
                       const std::u16string* afterText, std::optional<RegisteredMessage> afterMessage,
                       QObject* afterWindow);
  // Runs the active configuration of the robot the configuration pane holds, with the
  // folder of robotPath current; the rest goes to LaunchGenerator. False without an
  // active configuration (the user is told) or when the launch failed.
  bool RunRobotConfiguration(const std::u16string& robotPath, RunKind runKind, const std::u16string& templateScript,
                             const std::u16string& drive, const std::u16string& folder, const std::u16string& name,
                             const std::u16string& extension, const std::u16string* afterText,
                             std::optional<RegisteredMessage> afterMessage, QObject* afterWindow);
  // Start (32984, F5): the active robot runs; the Stop button blinks until the run ends.
  void OnGenerationStart();
  bool CanStartGeneration() const;
  // Stop (32975): the cancel request, half a second, then SIGKILL; the run's exit code is 7.
  void OnGenerationStop();
  bool CanStopGeneration() const;
  bool IsProjectOpen() const;

  // The project commands (ZopEditAppProject.cpp).
  // 32887: a new project from zopEdit's "_0/_0.zop".
  void OnNewProject();
  // 32886: the second entry of the Create-Project menu file.
  void OnCreateStandardProject();
  // 33221 to 33236: the project template of the Create-Project menu's entry, a script
  // relative to the program's "Templates" folder; an absolute one or an id outside the
  // list starts nothing.
  void OnCreateProjectEntry(int command);
  // The project file the user names; nothing when cancelled or overwriting is refused.
  std::optional<NewProjectPath> AskNewProjectPath();
  // zopGen runs the template for the project the user names; the project opens when the
  // run has ended, and its folder is where the next new project starts.
  void CreateProjectFromTemplate(RunKind runKind, const std::u16string& templateScript);
  // 32888: a project file chosen in the dialog is opened.
  void OnOpenProject();
  // Close Project (32889): each modified document and the project asked once; then every
  // window of the project and the project itself close, a running generation ended
  // first. Nothing closes when a question is cancelled.
  void OnCloseProject();
  // 32895: the documents close, folder views excepted, each modified one asked once
  // (No discards its changes). False when a question was cancelled: the others stay.
  bool OnCloseAllDocuments();
  // The folder views close, without questions.
  void CloseFolderDocuments();
  // 32892: every modified document is written, then the project file.
  void OnSaveAll();
  // 33301 to 33306 and 33320 to 33327: a new or existing file of the command's kind
  // joins the project.
  void OnProjectFileCommand(int command);
  // 32896: the start page, shown in front.
  void OnShowStartPage();
  // 57606: the page set-up.
  void OnFilePrintSetup();
  // A project file chosen from the recent list opens as the project; any other file as
  // a document of the editor (of the pending kind). False when nothing opened.
  bool OpenDocumentFile(const std::u16string& path);
  // Each modified document and then the project asked whether to save; false when one
  // was cancelled. The open project is remembered as the last one.
  bool SaveAllModified() override;
  void OpenGeneratedProject(const std::u16string& path) override;
  // The context menus of the project pane, by name.
  void PreLoadState();
  const CContextMenuManager& ContextMenus() const { return *m_contextMenus; }
  // The generation pane of the main frame; null without one.
  CPaneGeneration* GenerationPane() const;

  // Single instance. Another instance with the same project file open comes to the front:
  // true then.
  bool HandOverToRunningInstance(const std::u16string& path);
  // A new zopEdit process (this program's folder + "zopEdit") for the project; whether it
  // started.
  bool StartInstanceForProject(const std::u16string& path);
  // Where a project to open goes when not here: nothing when this process opens it; else
  // the result of opening: a new process's start while this one holds a project, or false
  // when a running instance holds it and came to the front.
  std::optional<bool> OpenProjectElsewhere(const std::u16string& path);

  // The recent projects (start-up step 15 makes the list) and their commands.
  void LoadStdProfileSettings();
  CMyRecentFileList* RecentFileList() const { return m_pRecentFileList.get(); }
  void AddToRecentFileList(const std::u16string& path);
  // Takes out the entries equal (exactly) to the path made full.
  void RemoveFromRecentFileList(const std::u16string& path);
  // The entries up to the first empty one.
  std::vector<std::u16string> GetRecentFileNames() const;
  // 57616: enabled when the list's first entry is filled.
  void OnUpdateRecentFileMenu(QAction& action) const override;
  // 57616 to 57631: the entry opens here, or in a new process while a project is open.
  void OnOpenRecentProject(int command) override;
  // 32890: the recent projects as a popup below the toolbar button; it goes when closed.
  QMenu* OnRecentProjects() override;
  // The menu lists the recent projects, as actions of commands, each time it opens.
  void AttachRecentFileMenu(QMenu& menu, CommandRegistry& commands) override;

  // The services the windows use.
  MessageSink& Sink() override { return *m_sink; }
  const CLanguageTexts& Texts() const override { return m_texts; }
  // The texts of another language take the place of the current ones.
  void SetLanguageTexts(int language, CLanguageTexts texts) override;
  // The program's folder, "/" form with its trailing "/".
  std::u16string ProgramFolder() const override;
  FileMessageContext FileMessages() { return {*m_sink, m_texts}; }
  // What the text files report through: boxes, or nothing while m_bQuiet is set.
  CTextFileReporter* TextFileReporter() override { return PickTextFileReporter(*m_textFileReporter, m_bQuiet); }
  CAppProfile& Profile() override { return *m_profile; }
  const ScreenInfo& Screen() const override { return *m_screen; }
  CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
  CSplashWnd* SplashWindow() const;
  // Removes the splash window and forgets it; false when none is up.
  bool RemoveSplash() override;
  ProjectServices& Projects() override { return *m_projects; }
  // Whether start-up was given a projects layer.
  bool HasProjects() const override { return m_projects != nullptr; }
  // The bus to the other instances; null before start-up made it.
  CInstanceBus* InstanceBus() const override { return m_bus.get(); }
  const std::vector<DocTemplate>& Templates() const { return m_templates; }
  // The start-page flag another instance sent: "1" shown, "0" hidden.
  const std::u16string& StartPageFlag() const { return m_startPageFlag; }
  // How often another instance asked for the recent list to be read again.
  int RecentListReloads() const { return m_recentListReloads; }
  // The members below as the windows read and set them.
  int Language() const override { return m_wLanguage; }
  const QFont* ThinFont() const override { return m_pFontThin.get(); }
  const QFont* BoldFont() const override { return m_pFontBold.get(); }
  NodeKind PendingKind() const override { return m_bKindPending ? m_nPendingKind : NodeKind::None; }
  void SetPendingKind(NodeKind kind) override {
    m_bKindPending = true;
    m_nPendingKind = kind;
  }
  void ClearPendingKind() override {
    m_bKindPending = false;
    m_nPendingKind = NodeKind::None;
  }
  MenuTextEntries& CreateProjectEntries() override { return m_createProjectEntries; }
  void SetOpeningRecentFile(bool opening) override { m_bOpeningRecentFile = opening; }

  // The Part's members; the comments say what reads them.
  int m_nZoomMax = 500, m_nZoomMin = 10, m_nZoomStep = 20;
  bool m_bFirstIdle = false;
  bool m_bQuiet = false;                   // the text-file reader shows no box
  std::u16string m_strRichEditVersion;     // "v7.5": the views paint through a buffer
  bool m_bInsertFileDialogOpen = false;
  bool m_bOpeningRecentFile = false;
  bool m_bKindPending = false;
  NodeKind m_nPendingKind = NodeKind::None;
  std::unique_ptr<QFont> m_pFontThin, m_pFontBold;
  int m_nZoomNumerator = 100, m_nZoomDenominator = 100;
  int m_nNumPreviewPages = 0; // "Settings"/"PreviewPages"
  int m_wLanguage = 1033;
  // The menus built from text files (the project templates, the snippets to insert, the
  // replace-with scripts): their entries by command id.
  MenuTextEntries m_createProjectEntries, m_insertEntries, m_replaceWithEntries;

signals:
  // The frame is on screen: the first idle step is done.
  void firstIdleDone();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ChooseLanguage();
  void CreateMainFrame();
  void RegisterTemplates();
  std::u16string WantedProject(const ShellCommandLine& commandLine) const;
  void RaiseMainFrame();
  // The commands of the application object and the update rules that follow the project.
  void RegisterAppCommands(CommandRegistry& commands);
  void RegisterProjectCommands(CommandRegistry& commands);
  // The save question of a modified document; false when cancelled or writing failed.
  bool SaveModified(EditorDocument& document);
  // The passes of closing: closeAll closes every document (asking when ask), else only
  // the folder views. False when a question was cancelled.
  bool CloseDocumentWindows(bool closeAll, bool ask);
  // Where a new project's dialog starts: the open project's folder, else the last one.
  std::u16string ProjectDialogFolder() const;
  const DocTemplate* ProjectTemplate() const;

  AppSetup m_setup;
  std::unique_ptr<MessageSink> m_sink;
  std::unique_ptr<FilePrompt> m_prompt;
  std::unique_ptr<ScreenInfo> m_screen;
  std::unique_ptr<Clock> m_clock;
  std::unique_ptr<ProjectServices> m_projects;
  std::unique_ptr<ProcessStarter> m_starter;
  std::unique_ptr<PageSetupPrompt> m_pageSetup;
  std::unique_ptr<CContextMenuManager> m_contextMenus;
  std::unique_ptr<CAppProfile> m_profile;
  std::unique_ptr<CMyRecentFileList> m_pRecentFileList;
  std::unique_ptr<CMRUFileButton> m_recentFileStyle;
  CLanguageTexts m_texts;
  std::unique_ptr<CEditorTextFileReporter> m_textFileReporter;
  std::vector<DocTemplate> m_templates;
  std::unique_ptr<CMainFrame> m_pMainFrame;
  QPointer<CSplashWnd> m_pSplash;
  QPointer<CSplashWnd> m_pSplashRemoved; // removed, not yet deleted
  std::unique_ptr<CInstanceBus> m_bus;
  std::u16string m_startPageFlag;
  int m_recentListReloads = 0;
  bool m_bHandedOver = false;
  unsigned m_nRunSerial = 0; // names each run in its handle switch
};

// The application object while one exists, else null.
extern CzopEditApp* theApp;

// True when path ends with ".zopEdit", case counting.
bool IsProjectFileName(const std::u16string& path);

} // namespace zop
