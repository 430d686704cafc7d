#include "editor/shell/MainFrame.h"

#include "editor/shell/AppProfile.h"
#include "editor/shell/CommandImages.h"
#include "editor/shell/CommandRegistry.h"
#include "editor/shell/CommandRouter.h"
#include "editor/shell/EditorAreaFacts.h"
#include "editor/shell/EditorArea.h"
#include "editor/shell/EditorGroups.h"
#include "editor/shell/FrameStatusBar.h"
#include "editor/shell/InstanceBus.h"
#include "editor/shell/LanguageTexts.h"
#include "editor/shell/LanguageSwitch.h"
#include "editor/shell/MenuFromTextFile.h"
#include "editor/shell/MenuImages.h"
#include "editor/shell/MenuText.h"
#include "editor/shell/MessageBoxFromStringId.h"
#include "editor/shell/MyRecentFileList.h"
#include "editor/shell/OutsideChanges.h"
#include "editor/shell/PaneHelp.h"
#include "editor/shell/PaneStartPage.h"
#include "editor/shell/PathUtilities.h"
#include "editor/shell/ProjectServices.h"
#include "editor/shell/RegisteredMessages.h"
#include "editor/shell/ScreenInfo.h"
#include "editor/shell/UrlOpener.h"
#include "editor/shell/WorkspaceTree.h"
#include "foundation/MessageRecord.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QUrl>

#include <functional>

namespace zop {
namespace {

const std::u16string kSectionState = u"SectionState";
const std::u16string kEntryStartPage = u"EntryStartPage";

constexpr int kLanguageGerman = 1031;
constexpr int kLanguageEnglish = 1033;
constexpr int kIdleUpdateMs = 200;
constexpr int kCommandRecentProjects = 32890;

// The context menu of the editor tabs; 0 is a separator.
constexpr int kTabMenuResource = 177;
constexpr int kTabMenuCommands[] = {57603, 57602, 32974, 0, 32966, 32965, 32969, 32967};

// Every popup under menu, menu included.
void ForEachPopup(QMenu& menu, const std::function<void(QMenu&)>& visit) {
  visit(menu);
  for (QAction* action : menu.actions())
    if (QMenu* sub = action->menu())
      ForEachPopup(*sub, visit);
}

} // namespace

CMainFrame::CMainFrame(AppServices& app, const PaneFactory& makePane)
    : m_app(app), m_urlOpener(std::make_unique<CQtUrlOpener>()), m_imageStart(CommandImage(kCommandStart)), m_imageStop(CommandImage(kCommandStop)) {
  setWindowTitle(QStringLiteral("zopEdit"));
  setWindowIcon(ResourceIcon(IconResource::Program));
  const CLanguageTexts& texts = app.Texts();
  setCentralWidget(new QWidget(this));
  setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
  setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);

  m_commands = new CommandRegistry(*this);
  m_toolBar = addToolBar(QString::fromStdU16String(texts.String(101)));
  m_toolBar->setObjectName(QStringLiteral("toolBar"));
  m_toolBar->setMovable(false);
  m_toolBar->setIconSize(QSize(16, 16));
  m_statusBar = new CFrameStatusBar(this);
  setStatusBar(m_statusBar);

  const ScreenRect desktop = app.Screen().DesktopRect();
  CPaneLayouts::Panes panes{};
  for (std::size_t i = 0; i < panes.size(); ++i) {
    panes[i] = makePane(PaneTable()[i], *this, texts, desktop);
    addDockWidget(PaneTable()[i].area, panes[i]);
  }
  m_layouts = std::make_unique<CPaneLayouts>(*this, panes, app.Screen(), app.Profile());
  m_router = std::make_unique<CommandRouter>(*m_commands, std::vector<QDockWidget*>(panes.begin(), panes.end()));
  m_commands->SetUpdateRoute([this](int command) { m_router->Update(command); });
  connect(m_commands, &CommandRegistry::commandTriggered, this, [this](int command) { OnCommand(command); });

  // The language commands take the other texts and rebuild the bars; the panes that show
  // files of the language are refreshed by whoever sets a hook of its own.
  m_switchLanguage = [this](int language) {
    SwitchLanguage(m_app, static_cast<LangId>(language));
    ReloadBars();
    // The help and start pages are files of the language.
    if (auto* help = qobject_cast<CPaneHelp*>(Pane(PaneId::Help)); help && !help->isHidden())
      help->ShowHelp(m_app.Language());
    if (auto* start = qobject_cast<CPaneStartPage*>(Pane(PaneId::StartPage)); start && !start->isHidden())
      start->ShowStartPage(m_app.Language());
  };
  RegisterHandlers();
  m_commands->SetImage(kCommandStart, m_imageStart);
  m_commands->SetImage(kCommandStop, m_imageStop);
  ReloadBars();

  m_generationTimer.setInterval(kGenerationTimerMs);
  connect(&m_generationTimer, &QTimer::timeout, this, [this] { OnTimer(kGenerationTimer); });
  m_idleUpdate.setInterval(kIdleUpdateMs);
  connect(&m_idleUpdate, &QTimer::timeout, this, [this] { UpdateCommandUi(); });
  m_idleUpdate.start();

  // The remembered layout runs as a command once the window exists; an id no handler
  // takes applies nothing.
  const int remembered = m_layouts->RememberedLayout();
  QMetaObject::invokeMethod(this, [this, remembered] { OnCommand(remembered); }, Qt::QueuedConnection);
}

CMainFrame::~CMainFrame() {
  // The check and the facts refer to the groups; the groups' area is a child of the frame.
  m_outsideChanges.reset();
  if (m_areaFacts)
    m_activeView = nullptr;
  m_areaFacts.reset();
  m_groups.reset();
}

void CMainFrame::SetEditorGroups(std::unique_ptr<EditorGroups> groups, ProjectServices& projects) {
  m_outsideChanges.reset();
  m_areaFacts.reset();
  m_groups = std::move(groups);
  if (!m_groups)
    return;
  delete takeCentralWidget();
  setCentralWidget(m_groups->Area());
  m_areaFacts = std::make_unique<CEditorAreaFacts>(*m_groups);
  m_activeView = m_areaFacts.get();
  m_outsideChanges = std::make_unique<COutsideChanges>(*m_groups, projects, this);
  connect(m_groups.get(), &EditorGroups::tabContextMenuRequested, this,
          [this](int, const QPoint& globalPos) { OnShowMDITabContextMenu(globalPos); });
}

bool CMainFrame::HasActiveDocument() const { return m_areaFacts && m_areaFacts->HasActiveDocument(); }

std::optional<WindowRect> CMainFrame::ActiveTabRect(int group) const {
  return m_areaFacts ? m_areaFacts->ActiveTabRect(group) : std::nullopt;
}

void CMainFrame::OnGenerationErrorShown(const ErrorRecordView& record) {
  if (WorkspaceTree* tree = m_app.HasProjects() ? m_app.Projects().Tree() : nullptr) {
    if (!record.sourceFile1.empty() && record.sourceFile1 != szEmptySourceFile1)
      tree->OpenFileAtLine(record.sourceFile1, record.line1);
    if (!record.sourceFile2.empty() && record.sourceFile2 != szEmptySourceFile2)
      tree->OpenFileAtLine(record.sourceFile2, record.line2);
  }
  ShowPanesAfterGenerationError();
}

void CMainFrame::SetUrlOpener(std::unique_ptr<UrlOpener> opener) { m_urlOpener = std::move(opener); }

ActiveViewFacts CMainFrame::ActiveView() const { return m_activeView ? m_activeView->ActiveView() : ActiveViewFacts{}; }

void CMainFrame::RegisterHandlers() {
  CommandRegistry& commands = *m_commands;
  for (const PaneEntry& entry : PaneTable()) {
    const PaneId id = entry.id;
    const int command = static_cast<int>(id);
    commands.SetHandler(command, [this, id] { id == PaneId::StartPage ? OnViewStartPage() : TogglePane(id); });
    commands.SetUpdateHandler(command, [this, id](QAction& action) {
      action.setCheckable(true);
      action.setChecked(!Pane(id)->isHidden());
      action.setEnabled(true);
    });
  }
  for (int layout : kLayoutCommands) {
    commands.SetHandler(layout, [this, layout] { SetLayout(layout); });
    commands.SetUpdateHandler(layout, [this, layout](QAction& action) {
      action.setCheckable(true);
      action.setChecked(CurrentLayout() == layout);
      action.setEnabled(true);
    });
  }
  for (const auto& [command, language] : {std::pair{33392, kLanguageGerman}, std::pair{33393, kLanguageEnglish}}) {
    commands.SetHandler(command, [this, language] {
      if (m_switchLanguage)
        m_switchLanguage(language);
    });
    commands.SetUpdateHandler(command,
                              [this, language](QAction& action) { action.setEnabled(m_app.Language() != language); });
  }
  // Qt has no tabbed-document command: always checked, never enabled.
  commands.SetUpdateHandler(32974, [](QAction& action) {
    action.setCheckable(true);
    action.setChecked(true);
    action.setEnabled(false);
  });
  for (int command : {32404, 32893, 32894, 32897, 32900, 32949, 32968})
    commands.SetHandler(command, [] {});

  for (const auto& [command, toNext] : {std::pair{32969, true}, std::pair{32967, false}}) {
    commands.SetHandler(command, [this, toNext] {
      if (m_activeView)
        m_activeView->MoveActiveDocument(toNext);
    });
    commands.SetUpdateHandler(command, [this, toNext](QAction& action) {
      const ActiveViewFacts view = ActiveView();
      action.setEnabled(view.hasView && !view.folderView && view.group == (toNext ? 0 : 1));
    });
  }
  for (const auto& [command, vertical] : {std::pair{32965, true}, std::pair{32966, false}}) {
    commands.SetHandler(command, [this, vertical] {
      if (m_activeView)
        m_activeView->NewTabGroup(vertical);
    });
  }
  commands.SetUpdateHandler(57602, [this](QAction& action) {
    action.setEnabled(m_commands->HasHandler(57602));
    UpdateFileCloseCommand(action);
  });

  commands.SetHandler(33039, [this] { OnHelpLocal(); });
  commands.SetHandler(33042, [this] { OnHelpManual(); });
  commands.SetHandler(32981, [this] { OpenWebAddress(33080); });
  commands.SetHandler(32982, [this] { OpenWebAddress(33081); });
  commands.SetHandler(32983, [this] { OpenWebAddress(33082); });
  commands.SetHandler(32902, [this] { OnViewFullScreen(); });
  commands.SetHandler(57664, [this] { m_app.OnAppAbout(); });
  commands.SetHandler(kCommandRecentProjects, [this] { m_app.OnRecentProjects(); });
  for (int command = kFirstRecentFileCommand; command <= kLastRecentFileCommand; ++command)
    commands.SetHandler(command, [this, command] { m_app.OnOpenRecentProject(command); });
  commands.SetUpdateHandler(kFirstRecentFileCommand, [this](QAction& action) { m_app.OnUpdateRecentFileMenu(action); });
  commands.SetHandler(57665, [this] { close(); });

  using Bar = std::pair<int, QWidget*>;
  for (const auto& [command, bar] : {Bar{59392, m_toolBar}, Bar{59393, m_statusBar}}) {
    commands.SetHandler(command, [bar] { bar->setVisible(bar->isHidden()); });
    commands.SetUpdateHandler(command, [bar](QAction& action) {
      action.setCheckable(true);
      action.setChecked(!bar->isHidden());
      action.setEnabled(true);
    });
  }
}

bool CMainFrame::OnCommand(int command) {
  m_app.SetOpeningRecentFile(command >= kFirstRecentFileCommand && command <= kLastRecentFileCommand);
  return m_router->OnCommand(command);
}

void CMainFrame::ReloadBars() {
  const CLanguageTexts& texts = m_app.Texts();
  m_commands->Build(texts, *menuBar(), *m_toolBar);
  // The Stop image blinks during a run: the timer keeps its phase.
  for (const int command : CommandsWithImages())
    if (QAction* action = m_commands->Find(command); action && command != kCommandStop)
      action->setIcon(CommandImage(command));
  m_toolBar->setWindowTitle(QString::fromStdU16String(texts.String(101)));
  m_statusBar->Reload(texts);
  ConnectMenuHooks();
  UpdateCommandUi();
}

void CMainFrame::ConnectMenuHooks() {
  if (QMenu* recent = m_commands->Popup({0, 5}))
    m_app.AttachRecentFileMenu(*recent, *m_commands);
  // The project menu's "&Neu" lists the project templates of the file as it is now.
  QMenu* project = m_commands->Popup({0});
  QAction* create = m_commands->Find(kCommandNewProject);
  if (project && create) {
    connect(project, &QMenu::aboutToShow, this, [this, project, create = QPointer<QAction>(create)] {
      if (!create || !AttachMenuFromTextFile(*create, *project, m_app.ProgramFolder(), kCreateProjectMenuFile,
                                             m_app.CreateProjectEntries(), m_app.TextFileReporter()))
        return;
      // Its items run as the commands of their entries.
      connect(create->menu<QMenu*>(), &QMenu::triggered, this, [this](QAction* item) {
        if (const int command = MenuTextCommandId(*item))
          OnCommand(command);
      });
    });
  }
  // Then each popup takes the images of its items as they are at that moment.
  for (QAction* top : menuBar()->actions())
    if (QMenu* menu = top->menu())
      ForEachPopup(*menu, [this](QMenu& popup) {
        connect(&popup, &QMenu::aboutToShow, this, [&popup] { ApplyPopupImages(popup); });
      });
}

void CMainFrame::UpdateCommandUi() {
  m_commands->UpdateToolBar(*m_toolBar);
  m_statusBar->UpdateLineIndicator(ActiveView());
  OnUpdateFrameTitle();
}

void CMainFrame::OnUpdateFrameTitle() {
  const std::u16string project = m_app.HasProjects() ? m_app.Projects().OpenProjectPath() : u"";
  const QString title =
      project.empty() ? QStringLiteral("zopEdit")
                      : QString::fromStdU16String(GetPathComponent(project, PathComponent::NameAndExtension));
  if (windowTitle() != title)
    setWindowTitle(title);
}

void CMainFrame::UpdateFileCloseCommand(QAction& action) const {
  const ActiveViewFacts view = ActiveView();
  if (view.hasView)
    action.setEnabled(!view.folderView);
}

std::unique_ptr<QMenu> CMainFrame::TabContextMenu() {
  const CLanguageTexts& texts = m_app.Texts();
  auto menu = std::make_unique<QMenu>(QString::fromStdU16String(texts.PopupTitle(kTabMenuResource, {0})), this);
  for (const int command : kTabMenuCommands) {
    if (command == 0) {
      menu->addSeparator();
      continue;
    }
    QAction& action = m_commands->Action(command);
    action.setText(QString::fromStdU16String(texts.MenuItem(kTabMenuResource, command)));
    menu->addAction(&action);
  }
  m_commands->UpdateMenu(*menu);
  ApplyPopupImages(*menu);
  return menu;
}

void CMainFrame::OnShowMDITabContextMenu(const QPoint& globalPos) {
  // The actions are the frame's: choosing one runs its command.
  TabContextMenu()->exec(globalPos);
}

void CMainFrame::OnViewFullScreen() { isFullScreen() ? showMaximized() : showFullScreen(); }

void CMainFrame::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && isFullScreen()) {
    showMaximized();
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void CMainFrame::ShowPane(QDockWidget& pane, bool show) {
  pane.setVisible(show);
  if (show)
    pane.raise();
}

void CMainFrame::TogglePane(PaneId id) {
  QDockWidget& pane = *Pane(id);
  ShowPane(pane, pane.isHidden());
  m_router->Update(static_cast<int>(id));
}

void CMainFrame::OnViewStartPage() {
  QDockWidget& startPage = *Pane(PaneId::StartPage);
  const bool show = startPage.isHidden();
  ShowPane(startPage, show);
  if (show)
    startPage.activateWindow();
  m_app.Profile().WriteProfileInt(kSectionState, kEntryStartPage, show ? 1 : 0);
  if (CInstanceBus* bus = m_app.InstanceBus())
    bus->Broadcast({InstanceMessageKind::ShowStartPage, show});
  m_router->Update(static_cast<int>(PaneId::StartPage));
}

void CMainFrame::PlaceFloatingPanes() {
  if (!m_floatingRect)
    return;
  for (QDockWidget* pane : m_layouts->AllPanes())
    if (pane && pane->isFloating()) {
      pane->setGeometry(m_floatingRect(*pane));
      // The frame was shown after it: a window manager puts the newer window on top.
      if (!pane->isHidden())
        pane->raise();
    }
}

void CMainFrame::ShowPaneInFront(QDockWidget& pane, bool floatPane) {
  pane.show();
  pane.raise();
  if (floatPane && !pane.isFloating()) {
    bool tabbed = false;
    for (QDockWidget* other : tabifiedDockWidgets(&pane))
      tabbed = tabbed || !other->isHidden();
    pane.setFloating(true);
    if (!tabbed && m_floatingRect)
      pane.setGeometry(m_floatingRect(pane));
    pane.show();
  }
  pane.activateWindow();
}

void CMainFrame::OnHelpLocal() { ShowPaneInFront(*Pane(PaneId::Help), true); }

void CMainFrame::OnHelpManual() {
  const std::u16string file = m_app.Texts().String(m_app.Language() == kLanguageEnglish ? 33079 : 33078);
  const QUrl url = QUrl::fromLocalFile(QString::fromStdU16String(m_app.ProgramFolder() + file));
  m_urlOpener->OpenUrl(url.toString().toStdU16String());
}

void CMainFrame::OpenWebAddress(int stringId) { m_urlOpener->OpenUrl(m_app.Texts().String(stringId)); }

void CMainFrame::OnAddedRoboDokuFolder() {
  if (!m_app.HasProjects())
    return;
  ProjectServices& projects = m_app.Projects();
  if (projects.OpenProjectPath().empty())
    return;
  const bool robo = projects.AddedRoboFolder(), docu = projects.AddedDocuFolder();
  if (!robo && !docu)
    return;
  const int text = robo && docu ? 35906 : robo ? 35904 : 35905;
  MessageBoxFromStringId(m_app.Sink(), m_app.Texts(), text);
}

void CMainFrame::StartGenerationTimer() { m_generationTimer.start(); }

void CMainFrame::OnTimer(int timer) {
  if (timer != kGenerationTimer)
    return;
  m_commands->SetImage(kCommandStop, m_bStopImageShown ? m_imageStart : m_imageStop);
  m_bStopImageShown = !m_bStopImageShown;
  m_toolBar->repaint();
}

void CMainFrame::OnGenerationTerminate() {
  QDockWidget& generation = *Pane(PaneId::Generation);
  ShowPane(generation, true);
  generation.activateWindow();
  m_generationTimer.stop();
  m_commands->SetImage(kCommandStop, m_imageStop);
  // The phase follows the image, so the next run's first tick shows the Start image.
  m_bStopImageShown = true;
  m_toolBar->repaint();
}

void CMainFrame::SetStartStopImages(const QIcon& start, const QIcon& stop) {
  m_imageStart = start;
  m_imageStop = stop;
  m_commands->SetImage(kCommandStart, start);
  m_commands->SetImage(kCommandStop, stop);
}

void CMainFrame::ShowPanesAfterGenerationError() {
  ShowPane(*Pane(PaneId::Help), true);
  QDockWidget& generation = *Pane(PaneId::Generation);
  ShowPane(generation, true);
  generation.activateWindow();
  raise();
  show();
}

void CMainFrame::OnFileModifiedOutside(const QPointer<QObject>& document) {
  if (m_outsideChanges)
    m_outsideChanges->OnFileModifiedOutside(document);
}

void CMainFrame::OnFileDeletedOutside(const QPointer<QObject>& document) {
  if (m_outsideChanges)
    m_outsideChanges->OnFileDeletedOutside(document);
}

void CMainFrame::OnOpenGeneratedProject(const std::u16string& path) { m_app.OpenGeneratedProject(path); }

bool CMainFrame::event(QEvent* event) {
  const std::optional<RegisteredMessage> message = RegisteredMessageOf(event->type());
  if (!message)
    return QMainWindow::event(event);
  const auto* registered = dynamic_cast<const CRegisteredEvent*>(event);
  switch (*message) {
  case RegisteredMessage::AddedRoboDokuFolder:
    ++m_addedRoboDokuFolder;
    OnAddedRoboDokuFolder();
    return true;
  case RegisteredMessage::DoAfterGenerationTerminate:
    OnGenerationTerminate();
    return true;
  case RegisteredMessage::DoAfterGenerationError:
    ShowPanesAfterGenerationError();
    return true;
  case RegisteredMessage::DoAfterGenerationOpenGeneratedProject:
    OnOpenGeneratedProject(registered ? registered->Payload().text : u"");
    return true;
  case RegisteredMessage::FileWatchNotifyFileModifiedOutside:
    OnFileModifiedOutside(registered ? registered->Payload().document : QPointer<QObject>());
    return true;
  case RegisteredMessage::FileWatchNotifyFileDeletedOutside:
    OnFileDeletedOutside(registered ? registered->Payload().document : QPointer<QObject>());
    return true;
  case RegisteredMessage::MoveDivider:
  case RegisteredMessage::UpdateProjectTreeState:
  case RegisteredMessage::ConfigurationPaneHeight:
  case RegisteredMessage::SetActiveTab:
    return true;
  default:
    return QMainWindow::event(event);
  }
}

void CMainFrame::mousePressEvent(QMouseEvent* event) {
  ++m_presses;
  QMainWindow::mousePressEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  m_app.Profile().WriteProfileInt(kSectionState, kEntryStartPage, Pane(PaneId::StartPage)->isHidden() ? 0 : 1);
  if (m_closeHook)
    m_closeHook();
  // The documents' save questions; a cancelled one keeps the window.
  if (!m_app.SaveAllModified()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

} // namespace zop
