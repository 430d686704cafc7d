// The application object's generator launch, its robot run, the Start and Stop commands
// and the update rules of the commands that follow the open project.
#include "editor/shell/ZopEditApp.h"

#include "editor/shell/CommandRegistry.h"
#include "editor/shell/EditViewHint.h"
#include "editor/shell/EditorGroups.h"
#include "editor/shell/GenerationOutput.h"
#include "editor/shell/MainFrame.h"
#include "editor/shell/PaneGeneration.h"
#include "editor/shell/PaneLayouts.h"
#include "editor/shell/PathUtilities.h"
#include "editor/shell/RobotDocument.h"
#include "editor/shell/WorkspaceTree.h"
#include "foundation/SetCurrentDirectory.h"

#include <QAction>

#include <functional>

namespace zop {
namespace {

// Fixed English texts, as they have always been.
const std::u16string kErrorRunGenerate = u"Error Run Generate.";
const std::u16string kMissingActiveConfiguration = u"Missing Robo Active Configuration\n";

constexpr int kCommandCloseProject = 32889;
constexpr int kCommandSaveAll = 32892;
constexpr int kCommandCloseAllDocuments = 32895;
constexpr int kFirstNewProjectFile = 33301, kLastNewProjectFile = 33306;
constexpr int kFirstExistingProjectFile = 33320, kLastExistingProjectFile = 33327;

} // namespace

// Gives null both without a main frame and when the docked pane is of another class, as
// qobject_cast passes a null pointer through. The callers in these files test the result before
// use.
CPaneGeneration* CzopEditApp::GenerationPane() const {
  return m_pMainFrame ? qobject_cast<CPaneGeneration*>(m_pMainFrame->Pane(PaneId::Generation)) : nullptr;
}

// A true result also proves that m_projects is set, so code behind this test dereferences it
// without a check of its own.
bool CzopEditApp::IsProjectOpen() const { return m_projects && !m_projects->OpenProjectPath().empty(); }

// Saves, empties the pane, hosts a new output view in it and then starts the generator behind that
// view. True means that the redirect was opened, not that the run has ended; what follows the run
// travels as afterText, afterMessage and afterWindow in the start record. The three ways to fail
// show the same message and return false.
bool CzopEditApp::LaunchGenerator(const std::u16string& script, RunKind runKind, const std::u16string& templateScript,
                                  const std::u16string& drive, const std::u16string& folder,
                                  const std::u16string& name, const std::u16string& extension,
                                  const std::u16string& extraArguments, const std::u16string* afterText,
                                  std::optional<RegisteredMessage> afterMessage, QObject* afterWindow) {
  // Saving comes before the start because the command line hands the generator paths, not the text
  // held in the editor.
  UpdateAllEditViews(EditViewHint::Save);
  if (IsProjectOpen())
    m_projects->SaveProject();

  CPaneGeneration* pane = GenerationPane();
  if (!pane) {
    m_sink->ShowMessage(kErrorRunGenerate, MessageBoxType::Ok);
    return false;
  }
  // The old output goes before the new view is asked for, so a failure just below leaves the pane
  // empty and not showing the previous run.
  pane->ClearGeneration();
  GenerationOutputView* view = m_projects ? m_projects->OpenGenerationView(pane) : nullptr;
  if (!view) {
    m_sink->ShowMessage(kErrorRunGenerate, MessageBoxType::Ok);
    return false;
  }
  pane->HostGenerationView(view->Widget(), script);

  GeneratorRun run;
  run.script = script;
  run.runKind = runKind;
  run.templateScript = templateScript;
  run.drive = drive;
  run.folder = folder;
  run.name = name;
  run.extension = extension;
  run.extraArguments = extraArguments;
  RedirectStart start;
  // The serial is raised before it is formatted, so a start that fails further down still uses up
  // its number and the next launch gets a different handle.
  start.commandLine = BuildGeneratorCommandLine(ProgramFolder(), run, FormatRunHandle(++m_nRunSerial));
  start.afterText = afterText ? *afterText : u"";
  start.afterMessage = afterMessage;
  start.afterWindow = afterWindow;
  start.mainWindow = m_pMainFrame.get();
  start.generationPane = pane;

  // A redirect still held by this view is closed first; the view then opens the new one.
  view->CloseRedirect();
  if (!view->OpenRedirect(start)) {
    // The view is already hosted at this point, so the pane has to be cleared again when the start
    // fails.
    pane->ClearGeneration();
    m_sink->ShowMessage(kErrorRunGenerate, MessageBoxType::Ok);
    return false;
  }
  // The process can be handed over only after OpenRedirect has succeeded. From here on
  // CanStartGeneration and CanStopGeneration read it from the pane: while it is set, Start is
  // disabled and Stop enabled.
  pane->SetProcess(view->RedirectProcess());
  return true;
}

// The script and its arguments come from the active robot document; robotPath serves only to
// choose the current directory. The remaining parameters go through to LaunchGenerator unchanged.
bool CzopEditApp::RunRobotConfiguration(const std::u16string& robotPath, RunKind runKind,
                                        const std::u16string& templateScript, const std::u16string& drive,
                                        const std::u16string& folder, const std::u16string& name,
                                        const std::u16string& extension, const std::u16string* afterText,
                                        std::optional<RegisteredMessage> afterMessage, QObject* afterWindow) {
  const RobotDocument* robot = m_projects ? m_projects->ActiveRobotDocument() : nullptr;
  // A missing project list, a missing robot document and a document without an active
  // configuration all end up as nullopt and share one message. Past the test below, robot is
  // therefore not null.
  const std::optional<ROBOCONFIGURATION> configuration = robot ? robot->GetActiveConfiguration() : std::nullopt;
  if (!configuration) {
    m_sink->ShowMessage(kMissingActiveConfiguration, MessageBoxType::Ok);
    return false;
  }
  std::u16string robotFolder = GetParentFolder(robot->GetPathName());
  NormalizeToSlashes(robotFolder);
  const std::u16string arguments = robot->BuildArgumentString(*configuration, robotFolder);
  // The object needs a name: it then lives until LaunchGenerator has returned, whereas an unnamed
  // temporary would be gone at the semicolon.
  const CSetCurrentDirectory current(GetPathComponent(robotPath, PathComponent::Drive) +
                                     GetPathComponent(robotPath, PathComponent::Folder));
  return LaunchGenerator(robot->GetMainScriptPath(), runKind, templateScript, drive, folder, name, extension,
                         arguments, afterText, afterMessage, afterWindow);
}

// Brings the pane forward before the run, so that its output or an error appears with the pane in
// view. The timer starts only after a successful launch. Without a robot item or a pane the
// command does nothing.
void CzopEditApp::OnGenerationStart() {
  const WorkspaceFileItem* robot = m_projects ? m_projects->GetActiveRobotItem() : nullptr;
  CPaneGeneration* pane = GenerationPane();
  if (!robot || !pane)
    return;
  m_pMainFrame->ShowPaneInFront(*pane, false);
  pane->raise();
  const std::u16string robotPath = robot->fullPath; // the run may change the project
  if (RunRobotConfiguration(robotPath, RunKind::Script, u"", u"", u"", u"", u"", nullptr, std::nullopt, nullptr))
    m_pMainFrame->StartGenerationTimer();
}

// One run at a time: a process in the pane blocks the next start. IsProjectOpen stands first
// because the following term dereferences m_projects.
bool CzopEditApp::CanStartGeneration() const {
  const CPaneGeneration* pane = GenerationPane();
  return IsProjectOpen() && m_projects->GetActiveRobotItem() && pane && !pane->Process();
}

// Tests the process again instead of relying on the disabled action, so a call without a run has
// no effect.
void CzopEditApp::OnGenerationStop() {
  if (CPaneGeneration* pane = GenerationPane(); pane && pane->Process())
    pane->EndGeneration();
}

bool CzopEditApp::CanStopGeneration() const {
  const CPaneGeneration* pane = GenerationPane();
  return IsProjectOpen() && pane && pane->Process();
}

// Attaches update rules to commands whose handlers are partly set elsewhere: Save All, Close All
// Documents and the two project file ranges get theirs in RegisterProjectCommands, called at the
// end. The ids are repeated in both files and must be changed together.
void CzopEditApp::RegisterAppCommands(CommandRegistry& commands) {
  // Turns a yes-or-no rule into an update handler. The rule is moved into the returned lambda,
  // which owns it and asks it anew at each update, so the action follows the current state.
  const auto enabledWhen = [](std::function<bool()> rule) {
    return [rule = std::move(rule)](QAction& action) { action.setEnabled(rule()); };
  };
  const auto projectOpen = enabledWhen([this] { return IsProjectOpen(); });
  commands.SetHandler(kCommandStart, [this] { OnGenerationStart(); });
  commands.SetUpdateHandler(kCommandStart, enabledWhen([this] { return CanStartGeneration(); }));
  commands.SetHandler(kCommandStop, [this] { OnGenerationStop(); });
  commands.SetUpdateHandler(kCommandStop, enabledWhen([this] { return CanStopGeneration(); }));
  commands.SetHandler(kCommandCloseProject, [this] { OnCloseProject(); });
  commands.SetUpdateHandler(kCommandCloseProject, projectOpen);
  commands.SetUpdateHandler(kCommandSaveAll, projectOpen);
  commands.SetUpdateHandler(kCommandCloseAllDocuments, enabledWhen([this] {
                              EditorGroups* groups = m_pMainFrame ? m_pMainFrame->Groups() : nullptr;
                              return groups && groups->CountOpenTabs() > 0;
                            }));
  // Both ranges include their last id: 33301 to 33306 gives six commands, 33320 to 33327 eight.
  for (int command = kFirstNewProjectFile; command <= kLastNewProjectFile; ++command)
    commands.SetUpdateHandler(command, projectOpen);
  for (int command = kFirstExistingProjectFile; command <= kLastExistingProjectFile; ++command)
    commands.SetUpdateHandler(command, projectOpen);
  RegisterProjectCommands(commands);
}

} // namespace zop
