#include "editor/shell/ZopEditApp.h"

#include "editor/shell/AboutDlg.h"
#include "editor/shell/AppProfile.h"
#include "editor/shell/CenteredMessageBox.h"
#include "editor/shell/CommandRegistry.h"
#include "editor/shell/CommandTable.h"
#include "editor/shell/ContextMenuManager.h"
#include "editor/shell/CrashHandler.h"
#include "editor/shell/EditorGroups.h"
#include "editor/shell/FileChecks.h"
#include "editor/shell/FilePrompt.h"
#include "editor/shell/FramePanes.h"
#include "editor/shell/InstanceBus.h"
#include "editor/shell/MRUFileButton.h"
#include "editor/shell/MainFrame.h"
#include "editor/shell/MyPane.h"
#include "editor/shell/MyRecentFileList.h"
#include "editor/shell/PageSetupPrompt.h"
#include "editor/shell/PaneGeneration.h"
#include "editor/shell/PaneHelp.h"
#include "editor/shell/PathUtilities.h"
#include "editor/shell/ProjectHandOver.h"
#include "editor/shell/ProjectServices.h"
#include "editor/shell/RecentFileMenu.h"
#include "editor/shell/RegisteredMessages.h"
#include "editor/shell/ScreenInfo.h"
#include "editor/shell/ShellCommandLine.h"
#include "editor/shell/SplashWnd.h"
#include "editor/shell/UiLanguage.h"
#include "editor/shell/VM2008.h"
#include "foundation/Clock.h"
#include "foundation/MessageSink.h"

#include <QApplication>
#include <QStandardPaths>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <filesystem>

namespace zop {

CzopEditApp* theApp = nullptr;

namespace {

const std::u16string kSectionFolder = u"SectionFolder";
const std::u16string kSectionState = u"SectionState";
const std::u16string kEntryNewWorkspaceFolder = u"EntryNewWorkspaceFolder";
const std::u16string kEntryPathFileLastProject = u"EntryPathFileLastProject";
const std::u16string kEntryStartPage = u"EntryStartPage";
const std::u16string kSectionSettings = u"Settings";
const std::u16string kEntryPreviewPages = u"PreviewPages";

constexpr int kColourWarning = 33040;
constexpr int kInsertFileName = 35706;
constexpr int kInsertFilePath = 35707;
constexpr int kInsertFileNameWithPath = 35708;
constexpr int kRecentProjects = 32890;

// The documents of zopEdit: resource id of the entry that describes the kind, and
// whether the template holds many documents. In the order start-up registers them.
struct TemplateEntry {
  int resourceId;
  bool multiDocument;
};
constexpr TemplateEntry kTemplates[] = {
    {117, true}, // project file as text
    {119, true}, // TYPE
    {123, true}, // INPUT
    {124, true}, // OUTPUT
    {120, true}, // SCRIPT
    {121, true}, // PATTERN
    {122, true}, // MAIN
    {118, true}, // folder view
    {123, true}, // generation output
    {137, false}, // RTF documentation
};

// The user's documents folder and "/ZOP" in it.
std::u16string DefaultDocumentsFolder() {
  return (QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/ZOP")).toStdU16String();
}

} // namespace

bool IsProjectFileName(const std::u16string& path) {
  static const std::u16string extension = u".zopEdit";
  return path.size() >= extension.size() && path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
}

CzopEditApp::CzopEditApp(AppSetup setup)
    : m_setup(std::move(setup)), m_sink(std::move(m_setup.sink)), m_prompt(std::move(m_setup.prompt)),
      m_screen(std::move(m_setup.screen)), m_clock(std::move(m_setup.clock)),
      m_projects(std::move(m_setup.projects)), m_starter(std::move(m_setup.starter)),
      m_pageSetup(std::move(m_setup.pageSetup)), m_contextMenus(std::make_unique<CContextMenuManager>()),
      m_texts(CLanguageTexts::BuiltIn()) {
  if (!m_starter)
    m_starter = std::make_unique<QtProcessStarter>();
  if (!m_pageSetup)
    m_pageSetup = std::make_unique<QtPageSetupPrompt>();
  if (!m_screen)
    m_screen = std::make_unique<QtScreenInfo>();
  if (!m_clock)
    m_clock = std::make_unique<SystemClock>();
  if (!m_prompt)
    m_prompt = std::make_unique<QtFilePrompt>();
  if (!m_sink)
    m_sink = std::make_unique<CQtMessageSink>(*m_screen);
  m_textFileReporter = std::make_unique<CEditorTextFileReporter>(FileMessageContext{*m_sink, m_texts});
  theApp = this;
}

CzopEditApp::~CzopEditApp() {
  if (QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(this);
  m_bus.reset();
  delete m_pSplash.data();
  delete m_pSplashRemoved.data();
  m_pMainFrame.reset(); // its menus draw with the recent-file style
  if (theApp == this)
    theApp = nullptr;
}

CSplashWnd* CzopEditApp::SplashWindow() const { return m_pSplash.data(); }

void CzopEditApp::SetLanguageTexts(int language, CLanguageTexts texts) {
  m_wLanguage = language;
  m_texts = std::move(texts);
}

std::u16string CzopEditApp::ProgramFolder() const {
  return GetPathComponent(m_setup.programFile, PathComponent::Drive) +
         GetPathComponent(m_setup.programFile, PathComponent::Folder);
}

void CzopEditApp::CreateMainFrame() {
  // zopEdit's look is the application's style while the frame is made.
  QApplication::setStyle(new CVM2008(m_screen->ColorDepth()));
  m_pMainFrame = std::make_unique<CMainFrame>(*this, MakeFramePaneFactory(*this));
  CMainFrame& frame = *m_pMainFrame;
  if (m_projects)
    frame.SetEditorGroups(std::make_unique<EditorGroups>(*m_projects, nullptr, this), *m_projects);
  frame.SetFloatingRect([](QDockWidget& pane) {
    const auto* own = qobject_cast<const CMyPane*>(&pane);
    return own ? own->CalcFloatingRect(pane.geometry()) : pane.geometry();
  });
  if (auto* help = qobject_cast<CPaneHelp*>(frame.Pane(PaneId::Help)))
    connect(help, &CPaneHelp::generationErrorShown, &frame, &CMainFrame::OnGenerationErrorShown);
  if (auto* generation = qobject_cast<CPaneGeneration*>(frame.Pane(PaneId::Generation)))
    frame.SetCloseHook([pane = QPointer<CPaneGeneration>(generation)] {
      if (pane)
        pane->EndGeneration();
    });
  RegisterAppCommands(frame.Commands());
  PreLoadState();
}

bool CzopEditApp::RemoveSplash() {
  if (!m_pSplash)
    return false;
  // The event that removes it may be the splash's own: it goes once that is done with.
  m_pSplashRemoved = m_pSplash;
  m_pSplash->Remove();
  m_pSplash = nullptr;
  return true;
}

bool CzopEditApp::InitInstance() {
  // Steps 1, 5, 11 to 13 (controls, OLE, Rich Edit) have nothing to do here.
  if (m_setup.installCrashHandler && !m_setup.programFile.empty())
    InstallCrashHandler(MakeCrashDumpName(m_setup.programFile, *m_clock));
  CreateSharedFonts();
  ChooseLanguage();
  m_profile = std::make_unique<CAppProfile>(m_setup.profilePath.empty() ? DefaultProfilePath() : m_setup.profilePath);

  // The wanted project may be open in another instance already: that one comes to the
  // front and this start ends before any window exists.
  m_bus = std::make_unique<CInstanceBus>();
  const ShellCommandLine commandLine = ParseShellCommandLine(m_setup.arguments);
  if (const std::u16string wanted = WantedProject(commandLine); !wanted.empty() && HandOverToRunningInstance(wanted)) {
    m_bHandedOver = true;
    return false;
  }

  if (m_screen->ColorDepth() < 16)
    m_sink->ShowMessage(m_texts.String(kColourWarning), MessageBoxType::Ok);
  m_strRichEditVersion = u"v7.5";

  InitProfileDefaults();
  LoadStdProfileSettings();
  RegisterTemplates();

  CreateMainFrame();
  // Off screen until the first idle moment brings it on.
  const ScreenRect desktop = m_screen->DesktopRect();
  m_pMainFrame->setGeometry(desktop.left + desktop.width + 10000, desktop.top + desktop.height + 10000,
                            desktop.width, desktop.height);

  m_pSplash = ShowSplashWindow(*m_screen);
  if (auto* centred = dynamic_cast<CQtMessageSink*>(m_sink.get()))
    centred->SetSplash(m_pSplash);
  QCoreApplication::instance()->installEventFilter(this);

  connect(m_bus.get(), &CInstanceBus::messageReceived, this,
          [this](const InstanceMessage& message) { OnInstanceMessage(message); });
  m_bus->SetProjectSource([this] { return m_projects ? m_projects->OpenProjectPath() : std::u16string(); });

  if (commandLine.command == ShellCommand::FileNew) {
    OpenLastProject();
  } else if (commandLine.command == ShellCommand::FileOpen) {
    std::u16string fullPath;
    if (ResolveFullPath(fullPath, commandLine.file) && m_projects)
      m_projects->OpenProject(*this, fullPath);
  }
  // Asked once its project is open, never before.
  m_bus->Listen();

  if (!m_projects || !m_projects->LoadDocSettings(*this)) {
    if (m_projects)
      m_projects->SetDefaultDocSettings();
  }
  m_bFirstIdle = true;
  QTimer::singleShot(0, this, [this] { OnIdle(); });
  return true;
}

int CzopEditApp::ExitInstance() {
  m_pFontThin.reset();
  m_pFontBold.reset();
  return 0;
}

void CzopEditApp::OnIdle() {
  if (!m_bFirstIdle || !m_pMainFrame)
    return;
  m_pMainFrame->move(0, 0);
  m_pMainFrame->showMaximized();
  m_pMainFrame->PlaceFloatingPanes();
  m_bFirstIdle = false;
  PostRegisteredMessage(m_pMainFrame.get(), RegisteredMessage::AddedRoboDokuFolder);
  emit firstIdleDone();
}

bool CzopEditApp::OnInstanceMessage(const InstanceMessage& message) {
  switch (message.kind) {
  case InstanceMessageKind::LoadMRUList:
    ++m_recentListReloads;
    if (m_pRecentFileList) {
      m_profile->Flush();
      m_pRecentFileList->ReadList();
    }
    break;
  case InstanceMessageKind::ShowStartPage:
    m_startPageFlag = message.flag ? u"1" : u"0";
    break;
  case InstanceMessageKind::Raise:
    RaiseMainFrame();
    break;
  case InstanceMessageKind::ProjectQuery:
    break; // the bus answers it
  }
  return true;
}

void CzopEditApp::RaiseMainFrame() {
  if (!m_pMainFrame)
    return;
  m_pMainFrame->showMaximized();
  m_pMainFrame->raise();
  m_pMainFrame->activateWindow();
}

std::u16string CzopEditApp::WantedProject(const ShellCommandLine& commandLine) const {
  std::u16string wanted;
  if (commandLine.command == ShellCommand::FileOpen)
    ResolveFullPath(wanted, commandLine.file);
  else if (const std::u16string last = GetLastProjectPath();
           commandLine.command == ShellCommand::FileNew && IsProjectFileName(last))
    ResolveFullPath(wanted, last);
  return wanted;
}

bool CzopEditApp::HandOverToRunningInstance(const std::u16string& path) {
  return m_bus && zop::HandOverToRunningInstance(*m_bus, path);
}

bool CzopEditApp::StartInstanceForProject(const std::u16string& path) {
  return m_starter->StartDetached(ProgramFolder() + u"zopEdit", {path});
}

std::optional<bool> CzopEditApp::OpenProjectElsewhere(const std::u16string& path) {
  // One process never holds two projects.
  if (m_projects && !m_projects->OpenProjectPath().empty())
    return StartInstanceForProject(path);
  if (HandOverToRunningInstance(path))
    return false;
  return std::nullopt;
}

void CzopEditApp::LoadStdProfileSettings() {
  m_pRecentFileList = std::make_unique<CMyRecentFileList>(*m_profile, kRecentFileCount);
  m_pRecentFileList->SetChangeBroadcast([this] {
    if (m_bus)
      m_bus->Broadcast({InstanceMessageKind::LoadMRUList, false});
  });
  m_pRecentFileList->ReadList();
  m_recentFileStyle = std::make_unique<CMRUFileButton>(*m_pRecentFileList, new CVM2008(m_screen->ColorDepth()));
  m_nNumPreviewPages = m_profile->GetProfileInt(kSectionSettings, kEntryPreviewPages, 0);
}

void CzopEditApp::AddToRecentFileList(const std::u16string& path) {
  if (m_pRecentFileList)
    m_pRecentFileList->Add(path);
}

void CzopEditApp::RemoveFromRecentFileList(const std::u16string& path) {
  if (!m_pRecentFileList)
    return;
  const std::u16string full = RecentFileFullPath(path);
  for (int i = 0; i < m_pRecentFileList->GetSize();) {
    const std::u16string& entry = m_pRecentFileList->Entry(i);
    if (entry.empty())
      break;
    if (RecentFileFullPath(entry) == full)
      m_pRecentFileList->Remove(i);
    else
      ++i;
  }
}

std::vector<std::u16string> CzopEditApp::GetRecentFileNames() const {
  return m_pRecentFileList ? m_pRecentFileList->NamesUpToFirstGap() : std::vector<std::u16string>();
}

void CzopEditApp::OnUpdateRecentFileMenu(QAction& action) const {
  action.setEnabled(m_pRecentFileList && !m_pRecentFileList->Entry(0).empty());
}

void CzopEditApp::OnOpenRecentProject(int command) {
  if (!m_pRecentFileList || !m_projects)
    return;
  const std::u16string entry = m_pRecentFileList->Entry(command - kFirstRecentFileCommand);
  if (entry.empty())
    return;
  m_bOpeningRecentFile = true;
  // A project that cannot be read takes itself out of the list; one handed to another
  // instance stays in it.
  if (!m_projects->OpenProjectPath().empty())
    StartInstanceForProject(entry);
  else
    OpenDocumentFile(entry);
  m_bOpeningRecentFile = false;
}

QMenu* CzopEditApp::OnRecentProjects() {
  if (!m_pMainFrame)
    return nullptr;
  auto* menu = new QMenu(m_pMainFrame.get());
  menu->addAction(&m_pMainFrame->Commands().Action(kFirstRecentFileCommand));
  AttachRecentFileMenu(*menu, m_pMainFrame->Commands());
  connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  QPoint place(0, 0);
  if (QToolBar* toolBar = m_pMainFrame->ToolBar()) {
    QAction* button = m_pMainFrame->Commands().Find(kRecentProjects);
    if (QWidget* widget = button ? toolBar->widgetForAction(button) : nullptr)
      place = widget->mapToGlobal(widget->rect().bottomLeft());
  }
  menu->popup(place);
  return menu;
}

void CzopEditApp::AttachRecentFileMenu(QMenu& menu, CommandRegistry& commands) {
  if (!m_pRecentFileList)
    return;
  menu.setStyle(m_recentFileStyle.get());
  connect(&menu, &QMenu::aboutToShow, &menu, [this, &menu, &commands] {
    if (m_pRecentFileList)
      FillRecentFileMenu(menu, *m_pRecentFileList, commands,
                         QString::fromStdU16String(m_texts.MenuItem(kMainMenuResource, kFirstRecentFileCommand)));
  });
}

bool CzopEditApp::eventFilter(QObject* watched, QEvent* event) {
  if (m_pSplash && IsSplashRemovingPress(*event)) {
    RemoveSplash();
    return true;
  }
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      m_pMainFrame && m_pMainFrame->isFullScreen() && watched != m_pMainFrame.get() &&
      watched->isWidgetType() && static_cast<QWidget*>(watched)->window() != m_pMainFrame.get()) {
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_Escape, static_cast<QKeyEvent*>(event)->modifiers());
    QCoreApplication::sendEvent(m_pMainFrame.get(), &copy);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

std::u16string CzopEditApp::AskFileNameToInsert(int commandId) {
  const std::u16string title = m_texts.String(commandId);
  if (title.empty())
    return u"";
  m_bInsertFileDialogOpen = true;
  const std::u16string chosen = m_prompt->ChooseExistingFile(title);
  m_bInsertFileDialogOpen = false;
  if (chosen.empty())
    return u"";
  switch (commandId) {
  case kInsertFileName:
    return GetFileNamePart(chosen);
  case kInsertFilePath: {
    std::u16string folder = GetParentFolder(chosen);
    NormalizeToSlashes(folder);
    if (folder.empty() || folder.back() != u'/')
      folder += u'/';
    return folder;
  }
  case kInsertFileNameWithPath: {
    std::u16string path = chosen;
    NormalizeToSlashes(path);
    return path;
  }
  default:
    return u"";
  }
}

void CzopEditApp::OnAppAbout() {
  CAboutDlg about(m_texts, m_pMainFrame.get());
  about.exec();
}

std::u16string CzopEditApp::GetNewWorkspaceFolder() const {
  return m_profile->GetProfileString(kSectionFolder, kEntryNewWorkspaceFolder, u".");
}

void CzopEditApp::WriteNewWorkspaceFolder(const std::u16string& folder) {
  m_profile->WriteProfileString(kSectionFolder, kEntryNewWorkspaceFolder, folder);
}

std::u16string CzopEditApp::GetLastProjectPath() const {
  return m_profile->GetProfileString(kSectionFolder, kEntryPathFileLastProject, u"");
}

void CzopEditApp::WriteLastProjectPath(const std::u16string& path) {
  m_profile->WriteProfileString(kSectionFolder, kEntryPathFileLastProject, path);
}

void CzopEditApp::InitProfileDefaults() {
  const std::u16string documents = m_setup.documentsFolder.empty() ? DefaultDocumentsFolder() : m_setup.documentsFolder;
  if (!FileExists(documents)) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(documents), ignored);
  }
  if (m_profile->GetProfileString(kSectionFolder, kEntryNewWorkspaceFolder, u"").empty())
    WriteNewWorkspaceFolder(documents);
  if (GetLastProjectPath().empty())
    WriteLastProjectPath(documents);
  if (m_profile->GetProfileInt(kSectionState, kEntryStartPage, 1) == 1)
    m_profile->WriteProfileInt(kSectionState, kEntryStartPage, 1);
}

void CzopEditApp::OpenLastProject() {
  const std::u16string last = GetLastProjectPath();
  if (last.empty())
    return;
  if (IsProjectFileName(last) && m_projects && m_projects->OpenProject(*this, last))
    return;
  WriteLastProjectPath(u"");
}

bool CzopEditApp::CreateSharedFonts() {
  QFont base = QApplication::font();
  base.setFamily(QStringLiteral("Arial"));
  m_pFontThin = std::make_unique<QFont>(base);
  m_pFontThin->setWeight(QFont::Light);
  m_pFontBold = std::make_unique<QFont>(base);
  m_pFontBold->setWeight(QFont::Black);
  return true;
}

void CzopEditApp::ChooseLanguage() {
  const LangId wanted =
      m_setup.uiLanguages.empty() ? DetectUiLanguage() : UiLanguageFromNames(m_setup.uiLanguages);
  const UiLanguageChoice choice = ChooseUiLanguage(wanted, ProgramFolder());
  if (choice.failed)
    m_sink->ShowMessage(kLanguageLoadFailedText, MessageBoxType::Ok);
  m_wLanguage = choice.language;
  m_texts = choice.texts;
}

void CzopEditApp::RegisterTemplates() {
  m_templates.clear();
  for (const TemplateEntry& entry : kTemplates)
    m_templates.push_back({entry.resourceId, m_texts.String(entry.resourceId), entry.multiDocument});
}

} // namespace zop
