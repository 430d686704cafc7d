// The application object's project commands: a new project made by a template run of
// zopGen, opening, closing and saving the project and its document windows, adding files
// to it, and the framework's document opening, save questions and context menus.
#include "editor/shell/ZopEditApp.h"

#include "editor/shell/ChildFrame.h"
#include "editor/shell/CommandRegistry.h"
#include "editor/shell/ContextMenuManager.h"
#include "editor/shell/DocumentTemplates.h"
#include "editor/shell/EditViewHint.h"
#include "editor/shell/EditorArea.h"
#include "editor/shell/EditorGroups.h"
#include "editor/shell/FileChecks.h"
#include "editor/shell/FileMessages.h"
#include "editor/shell/MainFrame.h"
#include "editor/shell/PageSetupPrompt.h"
#include "editor/shell/PaneDocu.h"
#include "editor/shell/PaneGeneration.h"
#include "editor/shell/PathUtilities.h"
#include "editor/shell/TemplateFileDialog.h"
#include "editor/shell/WorkspaceTree.h"
#include "foundation/SetCurrentDirectory.h"

#include <QApplication>
#include <QDockWidget>

namespace zop {
namespace {

constexpr int kTextOverwriteProjectFile = 33074; // "Die Datei %1 wird überschrieben.\nErlauben."
constexpr int kTextAskToSave = 61699;            // "Änderungen in %1 speichern?"
constexpr int kProjectTextTemplate = 117;

constexpr int kNewProjectDialogFlags = kOfnOverwritePrompt | kOfnHideReadOnly | kOfnExtensionDifferent;
constexpr int kOpenProjectDialogFlags = kOfnFileMustExist | kOfnHideReadOnly;

constexpr int kCommandCreateStandardProject = 32886;
constexpr int kCommandOpenProject = 32888;
constexpr int kCommandSaveAll = 32892;
constexpr int kCommandCloseAllDocuments = 32895;
constexpr int kCommandShowStartPage = 32896;
constexpr int kCommandPrintSetup = 57606;
constexpr int kFirstCreateProjectEntry = 33221, kLastCreateProjectEntry = 33236;
constexpr int kStandardProjectEntry = 33223; // the file's second entry
constexpr int kFirstNewProjectFile = 33301, kLastNewProjectFile = 33306;
constexpr int kFirstExistingProjectFile = 33320, kLastExistingProjectFile = 33327;

// Accepts a leading slash of either kind or a drive form. An empty path counts as relative, which
// OnCreateProjectEntry depends on for entries without a path.
bool IsAbsolutePath(const std::u16string& path) {
  return (!path.empty() && (path[0] == u'/' || path[0] == u'\\')) || IsDriveFormPath(path);
}

// The document area holds its painting, under the wait cursor, while windows close.
class ClosingScope {
public:
  // A null area is allowed; the wait cursor is set all the same, and the destructor takes it back
  // in either case.
  explicit ClosingScope(QWidget* area) : area_(area) {
    if (area_)
      area_->setUpdatesEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~ClosingScope() {
    QApplication::restoreOverrideCursor();
    if (area_)
      area_->setUpdatesEnabled(true);
  }
  // Override cursors form a stack in Qt, so a copy would pop one cursor too many when it is
  // destroyed.
  ClosingScope(const ClosingScope&) = delete;
  ClosingScope& operator=(const ClosingScope&) = delete;

private:
  // A QPointer turns null when its widget is deleted, so the destructor does not touch an area
  // that went away during the closing.
  QPointer<QWidget> area_;
};

} // namespace

void CzopEditApp::RegisterProjectCommands(CommandRegistry& commands) {
  commands.SetHandler(kCommandNewProject, [this] { OnNewProject(); });
  commands.SetHandler(kCommandCreateStandardProject, [this] { OnCreateStandardProject(); });
  // The id is captured by value: each handler keeps its own number while the loop variable moves
  // on.
  for (int command = kFirstCreateProjectEntry; command <= kLastCreateProjectEntry; ++command)
    commands.SetHandler(command, [this, command] { OnCreateProjectEntry(command); });
  commands.SetHandler(kCommandOpenProject, [this] { OnOpenProject(); });
  commands.SetHandler(kCommandCloseAllDocuments, [this] { OnCloseAllDocuments(); });
  commands.SetHandler(kCommandSaveAll, [this] { OnSaveAll(); });
  commands.SetHandler(kCommandShowStartPage, [this] { OnShowStartPage(); });
  commands.SetHandler(kCommandPrintSetup, [this] { OnFilePrintSetup(); });
  for (int command = kFirstNewProjectFile; command <= kLastNewProjectFile; ++command)
    commands.SetHandler(command, [this, command] { OnProjectFileCommand(command); });
  for (int command = kFirstExistingProjectFile; command <= kLastExistingProjectFile; ++command)
    commands.SetHandler(command, [this, command] { OnProjectFileCommand(command); });
}

void CzopEditApp::OnNewProject() { CreateProjectFromTemplate(RunKind::NewEmptyProject, u""); }

// Reads the menu file again, replacing the stored entries, and then takes the same way as a click
// on the standard entry. If the file has no entry for that id, nothing happens.
void CzopEditApp::OnCreateStandardProject() {
  m_createProjectEntries = ReadMenuTextFile(ProgramFolder(), kCreateProjectMenuFile, TextFileReporter()).entries;
  OnCreateProjectEntry(kStandardProjectEntry);
}

// Looks the id up in the entries read last. An unknown id, an absolute path or a path that can't
// be resolved ends the command without a message.
void CzopEditApp::OnCreateProjectEntry(int command) {
  const MENUTEXTENTRY* entry = FindMenuTextEntry(m_createProjectEntries, kCreateProjectMenuFile.baseId, command);
  if (!entry || IsAbsolutePath(entry->path))
    return;
  const std::u16string templates = ProgramFolder() + std::u16string(kCreateProjectMenuFile.folder) + u"/";
  std::u16string script;
  // The entry's path is taken relative to the template folder; an empty one becomes ".", which
  // stands for the folder itself.
  if (!ResolveFullPath(script, templates + (entry->path.empty() ? u"." : entry->path)))
    return;
  CreateProjectFromTemplate(RunKind::ProjectTemplate, script);
}

// The pointer leads into m_templates and is valid only while that list is unchanged. Null means
// that no template has the project's resource id.
const DocTemplate* CzopEditApp::ProjectTemplate() const {
  for (const DocTemplate& docTemplate : m_templates)
    if (docTemplate.resourceId == kProjectTextTemplate)
      return &docTemplate;
  return nullptr;
}

std::u16string CzopEditApp::ProjectDialogFolder() const {
  if (!IsProjectOpen())
    return GetNewWorkspaceFolder();
  const std::u16string project = m_projects->OpenProjectPath();
  return GetPathComponent(project, PathComponent::Drive) + GetPathComponent(project, PathComponent::Folder);
}

// Gives nullopt when the dialog is cancelled, when no name is left after the split, or when the
// user refuses to overwrite.
std::optional<NewProjectPath> CzopEditApp::AskNewProjectPath() {
  TemplateFileRequest request;
  request.flags = kNewProjectDialogFlags;
  request.preferred = ProjectTemplate();
  request.folder = ProjectDialogFolder();
  const TemplateFileChoice choice = PromptFileNameWithTemplates(*m_prompt, m_texts, m_templates, request);
  if (!choice.accepted)
    return std::nullopt;
  NewProjectPath path = SplitNewProjectPath(choice.path);
  if (path.name.empty())
    return std::nullopt;
  // The question concerns the project file derived by the split, which need not be the path picked
  // in the dialog.
  if (FileExists(path.projectFile) &&
      m_sink->ShowMessage(FormatFileMessage(m_texts, kTextOverwriteProjectFile, path.projectFile),
                          MessageBoxType::OkCancel) != MessageBoxResult::Ok)
    return std::nullopt;
  return path;
}

// Asks for the place, then starts a template run and returns while the project may still be in the
// making. Opening it is left to the message passed along, with the project file as its text and
// the main frame as its receiver. The folder is remembered only if the launch succeeded.
void CzopEditApp::CreateProjectFromTemplate(RunKind runKind, const std::u16string& templateScript) {
  const std::optional<NewProjectPath> path = AskNewProjectPath();
  if (!path)
    return;
  const CSetCurrentDirectory current(path->drive + path->folder);
  // Passing the address of this local's member is enough, because LaunchGenerator reads the text
  // before it returns.
  const NewProjectPlace place = PlaceOfNewProject(*path, runKind, templateScript);
  // The runner keeps the whole path for the message that opens the project.
  if (LaunchGenerator(path->mainScript, runKind, templateScript, path->drive, path->folder, path->name,
                      path->extension, u"", &place.projectFile,
                      RegisteredMessage::DoAfterGenerationOpenGeneratedProject, m_pMainFrame.get()))
    WriteNewWorkspaceFolder(place.folder);
}

void CzopEditApp::OnOpenProject() {
  TemplateFileRequest request;
  request.flags = kOpenProjectDialogFlags;
  request.preferred = ProjectTemplate();
  request.folder = ProjectDialogFolder();
  const TemplateFileChoice choice = PromptFileNameWithTemplates(*m_prompt, m_texts, m_templates, request);
  if (choice.accepted && m_projects)
    m_projects->OpenProject(*this, choice.path);
}

// True means that the caller may go on: nothing was modified, the save worked, or the user chose
// No. Cancel and a failed save both give false, so a document is not closed after a save that
// didn't work. A document without a path is named by its title.
bool CzopEditApp::SaveModified(EditorDocument& document) {
  if (!document.IsModified())
    return true;
  const std::u16string name = document.Path().empty() ? document.Title() : document.Path();
  switch (m_sink->ShowMessage(FormatFileMessage(m_texts, kTextAskToSave, name), MessageBoxType::YesNoCancel)) {
  case MessageBoxResult::Yes:
    return document.SaveDocument();
  case MessageBoxResult::No:
    return true;
  // Answers other than Yes and No count as Cancel.
  default:
    return false;
  }
}

// With a project already open, the new one goes to another instance and the open one is left
// alone; otherwise it opens here.
void CzopEditApp::OpenGeneratedProject(const std::u16string& path) {
  if (IsProjectOpen())
    StartInstanceForProject(path);
  else if (HasProjects())
    Projects().OpenProject(*this, path);
}

// Asks about the documents first and the project last, and stops at the first Cancel or failed
// save. What was saved before that stays saved: with three changed documents and Cancel at the
// third, the first two answers have already been carried out. Nothing is closed here.
bool CzopEditApp::SaveAllModified() {
  if (EditorGroups* groups = m_pMainFrame ? m_pMainFrame->Groups() : nullptr)
    for (const QPointer<CChildFrame>& frame : groups->Frames())
      if (frame && frame->Document() && !SaveModified(*frame->Document()))
        return false;
  if (!IsProjectOpen())
    return true;
  const std::u16string project = m_projects->OpenProjectPath();
  if (m_projects->IsProjectModified()) {
    const MessageBoxResult answer =
        m_sink->ShowMessage(FormatFileMessage(m_texts, kTextAskToSave, project), MessageBoxType::YesNoCancel);
    if (answer != MessageBoxResult::Yes && answer != MessageBoxResult::No)
      return false;
    if (answer == MessageBoxResult::Yes && !m_projects->SaveProject())
      return false;
  }
  // Reached also when the project was unmodified or the user chose No; a Cancel leaves the last
  // path as it was.
  WriteLastProjectPath(project);
  return true;
}

// The flag selects the kind of window: true closes document windows and leaves folder views, false
// closes folder views and leaves the rest. Questions need both closeAll and ask. False is returned
// only when SaveModified refuses; without editor groups there is nothing to close and the result
// is true.
bool CzopEditApp::CloseDocumentWindows(bool closeAll, bool ask) {
  EditorGroups* groups = m_pMainFrame ? m_pMainFrame->Groups() : nullptr;
  if (!groups)
    return true;
  // As a scope object it restores painting and cursor on the early return too.
  const ClosingScope closing(groups->Area());
  // Tab by tab from the left, the count read again after each, a closed tab's successor
  // taking its index; passes repeat until one finds nothing more to close.
  for (bool closedOne = true; closedOne;) {
    closedOne = false;
    for (int group = 0; TabGroup* tabs = groups->GetTabGroup(group); ++group) {
      for (int index = 0; index < tabs->count();) {
        CChildFrame* frame = tabs->Frame(index);
        // Skips the windows of the other sort: with closeAll true a folder view gives true == true
        // and is passed over, with closeAll false a document window gives false == false. Only a
        // skipped tab moves the index on.
        if (!frame || frame->IsFolderView() == closeAll) {
          ++index;
          continue;
        }
        if (closeAll) {
          // The window comes to the front before the question, so the user sees which document is
          // meant.
          groups->ActivateFrame(frame);
          // Tabs closed before a Cancel remain closed; only this one and those after it are kept.
          if (ask && frame->Document() && !SaveModified(*frame->Document()))
            return false;
        }
        // Read before CloseFrame, since the frame must not be used after it has been closed.
        const NodeKind kind = frame->m_nNodeKind;
        groups->CloseFrame(frame);
        closedOne = true;
        if (closeAll && kind != NodeKind::BothEditorGroups && kind != NodeKind::None)
          groups->ShowKindInEditGroup(kind);
      }
    }
  }
  return true;
}

bool CzopEditApp::OnCloseAllDocuments() { return CloseDocumentWindows(true, true); }

// Folder views go without a question, so the result carries no news and is dropped.
void CzopEditApp::CloseFolderDocuments() { CloseDocumentWindows(false, false); }

// The questions come first, so a Cancel leaves windows, panes and project as they were. Then
// windows, docu and generation views are emptied while the project is still open, and the project
// itself and its tree come last.
void CzopEditApp::OnCloseProject() {
  WorkspaceTree* tree = m_projects ? m_projects->Tree() : nullptr;
  if (tree)
    tree->RemoveToolTip();
  if (!SaveAllModified())
    return;
  // Every question has had its answer: the documents close without a second one.
  CloseDocumentWindows(true, false);
  CloseFolderDocuments();
  if (EditorGroups* groups = m_pMainFrame ? m_pMainFrame->Groups() : nullptr)
    groups->ResetEditGroups();
  if (m_pMainFrame)
    if (auto* docu = qobject_cast<CPaneDocu*>(m_pMainFrame->Pane(PaneId::Docu)))
      docu->ClearDocuView();
  if (CPaneGeneration* pane = GenerationPane()) {
    // A running generation gets the cancel request before its view goes.
    if (pane->Process())
      pane->EndGeneration();
    pane->ClearGeneration();
  }
  // Without an open project the windows and panes above are still cleared, but the project, title
  // and tree are left alone.
  if (!IsProjectOpen())
    return;
  // The title is refreshed after the project has closed, so that it can follow the new state.
  m_projects->OnCloseDocument();
  if (m_pMainFrame)
    m_pMainFrame->OnUpdateFrameTitle();
  if (tree)
    tree->DeleteAllItems();
}

// Saves without asking, with the same two steps in the same order as at the start of
// LaunchGenerator.
void CzopEditApp::OnSaveAll() {
  UpdateAllEditViews(EditViewHint::Save);
  if (IsProjectOpen())
    m_projects->SaveProject();
}

// The second argument tells new files from existing ones by the id's range: 33303 passes true,
// 33321 passes false.
void CzopEditApp::OnProjectFileCommand(int command) {
  if (IsProjectOpen())
    m_projects->AddFileToGroup(command, command >= kFirstNewProjectFile && command <= kLastNewProjectFile);
}

void CzopEditApp::OnShowStartPage() {
  if (!m_pMainFrame)
    return;
  QDockWidget& startPage = *m_pMainFrame->Pane(PaneId::StartPage);
  m_pMainFrame->ShowPaneInFront(startPage, false);
  // window() is the pane itself when it floats and the main window when it is docked, so the raise
  // works for both.
  startPage.window()->raise();
}

void CzopEditApp::OnFilePrintSetup() { m_pageSetup->ShowPageSetup(m_pMainFrame.get()); }

// A project file opens as a project only when it comes from the recent files and no node kind is
// pending; that flag is used up on the way. In other cases the path is treated as a document: an
// already open one is activated, otherwise a new one is loaded and added.
bool CzopEditApp::OpenDocumentFile(const std::u16string& path) {
  if (IsProjectFileName(path) && !m_bKindPending && m_bOpeningRecentFile) {
    m_bOpeningRecentFile = false;
    return m_projects && m_projects->OpenProject(*this, path);
  }
  // The kind is fetched before its flag is cleared. Clearing it at once, ahead of the failure
  // returns, keeps it from applying to a later open.
  const NodeKind kind = PendingNodeKind(this);
  m_bKindPending = false;
  EditorGroups* groups = m_pMainFrame ? m_pMainFrame->Groups() : nullptr;
  DocumentTemplates* templates = m_projects ? m_projects->Templates() : nullptr;
  if (!groups || !templates)
    return false;
  // A file shown already comes to the front.
  for (const QPointer<CChildFrame>& frame : groups->Frames())
    if (frame && frame->Document() && !frame->IsFolderView() && IsSamePath(frame->Document()->Path(), path)) {
      // The window keeps the kind it was opened with; the pending one is dropped. Folder views of
      // the same path don't count as a match.
      groups->ActivateFrame(frame);
      return true;
    }
  std::unique_ptr<EditorDocument> document = templates->OpenTextDocument(path);
  if (!document)
    return false;
  // The document's ownership passes to the groups, and the frame they return is activated.
  groups->ActivateFrame(groups->AddDocument(std::move(document), kind));
  return true;
}

void CzopEditApp::PreLoadState() {
  m_contextMenus->AddMenu(u"PopupNodeWorkspace", 239);
  m_contextMenus->AddMenu(u"PopupNodeFolder", 241);
  m_contextMenus->AddMenu(u"PopupNodeFile", 242);
}

} // namespace zop
