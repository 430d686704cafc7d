#include "editor/shell/AppProfile.h"
#include "editor/shell/CommandImages.h"
#include "editor/shell/CommandRegistry.h"
#include "editor/shell/CommandRouter.h"
#include "editor/shell/FrameStatusBar.h"
#include "editor/shell/InstanceBus.h"
#include "editor/shell/MainFrame.h"
#include "editor/shell/PaneHelp.h"
#include "editor/shell/RegisteredMessages.h"
#include "editor/shell/UrlOpener.h"
#include "editor/shell/ZopEditApp.h"
#include "tests/editor/shell/FixedScreenInfo.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace zop {
namespace {

namespace fs = std::filesystem;

std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A project layer whose open project and added folders the test sets.
class TestProjects final : public ProjectServices {
public:
  bool OpenProject(CzopEditApp&, const std::u16string& path) override {
    projectPath = path;
    return true;
  }
  std::u16string OpenProjectPath() const override { return projectPath; }
  bool LoadDocSettings(CzopEditApp&) override { return false; }
  void SetDefaultDocSettings() override {}
  bool AddedRoboFolder() const override { return robo; }
  bool AddedDocuFolder() const override { return docu; }

  std::u16string projectPath;
  bool robo = false, docu = false;
};

class RecordingUrlOpener final : public UrlOpener {
public:
  explicit RecordingUrlOpener(std::vector<std::u16string>& urls) : urls_(urls) {}
  void OpenUrl(const std::u16string& url) override { urls_.push_back(url); }

private:
  std::vector<std::u16string>& urls_;
};

class FakeActiveView final : public ActiveViewSource {
public:
  ActiveViewFacts ActiveView() const override { return facts; }
  void MoveActiveDocument(bool toNext) override { moves.push_back(toNext); }
  void NewTabGroup(bool vertical) override { newGroups.push_back(vertical); }
  ActiveViewFacts facts;
  std::vector<bool> moves;
  std::vector<bool> newGroups;
};

// A started zopEdit whose remembered layout has been applied.
class Frame : public testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(temp / "bin/Languages");
    for (const char* name : {"LangENU-ZOPEDIT.txt", "LangDEU-ZOPEDIT.txt"})
      fs::copy_file(fs::path(ZOPEDIT_BIN_DIR) / "Languages" / name, fs::path(temp / "bin/Languages") / name,
                    fs::copy_options::overwrite_existing);
  }

  CMainFrame& StartFrame(std::u16string language = u"de_DE") {
    AppSetup setup;
    setup.programFile = U16(temp / "bin/zopEdit");
    setup.profilePath = ProfilePath();
    setup.documentsFolder = U16(temp / "Documents/ZOP");
    setup.uiLanguages = {std::move(language)};
    auto sink = std::make_unique<test::RecordingMessageSink>();
    boxes = sink.get();
    setup.sink = std::move(sink);
    setup.screen = std::make_unique<test::FixedScreenInfo>(ScreenRect{0, 0, 800, 800});
    auto projectLayer = std::make_unique<TestProjects>();
    projects = projectLayer.get();
    setup.projects = std::move(projectLayer);
    setup.installCrashHandler = false;
    app = std::make_unique<CzopEditApp>(std::move(setup));
    EXPECT_TRUE(app->InitInstance());
    QSignalSpy shown(app.get(), &CzopEditApp::firstIdleDone);
    EXPECT_TRUE(shown.wait(30000));
    CMainFrame& frame = *app->MainFrame();
    frame.SetUrlOpener(std::make_unique<RecordingUrlOpener>(urls));
    frame.SetActiveViewSource(&view);
    return frame;
  }

  std::u16string ProfilePath() { return U16(temp / "zopEdit.conf"); }
  int ProfileInt(const std::u16string& entry) {
    return CAppProfile(ProfilePath()).GetProfileInt(u"SectionState", entry, -1);
  }
  std::string ProfileBytes() {
    std::ifstream in(temp / "zopEdit.conf", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  test::TempDir temp;
  test::RecordingMessageSink* boxes = nullptr;
  TestProjects* projects = nullptr;
  FakeActiveView view;
  std::vector<std::u16string> urls;
  std::unique_ptr<CzopEditApp> app;
};

using Ids = std::set<PaneId>;

Ids HiddenPanes(CMainFrame& frame) {
  Ids ids;
  for (const PaneEntry& entry : PaneTable())
    if (frame.Pane(entry.id)->isHidden())
      ids.insert(entry.id);
  return ids;
}

Ids FloatingPanes(CMainFrame& frame) {
  Ids ids;
  for (const PaneEntry& entry : PaneTable())
    if (frame.Pane(entry.id)->isFloating())
      ids.insert(entry.id);
  return ids;
}

const Ids kAllPanes = {PaneId::Workspace, PaneId::Solution, PaneId::Configuration, PaneId::StartPage,
                       PaneId::Docu, PaneId::Help, PaneId::Generation};

TEST_F(Frame, StartsWithSevenPanesInTheDefaultLayoutAndRemembersIt) {
  CMainFrame& frame = StartFrame();
  EXPECT_EQ(frame.findChildren<QDockWidget*>().size(), 7);
  const std::vector<std::pair<QString, Qt::DockWidgetArea>> expected = {
      {"Workspace", Qt::LeftDockWidgetArea},        {"Solution", Qt::LeftDockWidgetArea},
      {"Configuration", Qt::BottomDockWidgetArea}, {"Startseite", Qt::BottomDockWidgetArea},
      {"DOCU", Qt::BottomDockWidgetArea},          {"Help", Qt::BottomDockWidgetArea},
      {"Generation", Qt::BottomDockWidgetArea}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    QDockWidget* pane = frame.Pane(PaneTable()[i].id);
    SCOPED_TRACE(pane->windowTitle().toStdString());
    EXPECT_EQ(pane->windowTitle(), expected[i].first);
    EXPECT_EQ(pane->objectName(), QString::number(static_cast<int>(PaneTable()[i].id)));
    EXPECT_EQ(pane->allowedAreas(), expected[i].second);
    if (!pane->isFloating()) {
      EXPECT_EQ(frame.dockWidgetArea(pane), expected[i].second);
    }
  }
  EXPECT_EQ(frame.CurrentLayout(), kLayoutDefault);
  EXPECT_EQ(ProfileInt(u"EntryLastLayout"), kLayoutDefault);
  EXPECT_EQ(HiddenPanes(frame), Ids{PaneId::Help});
  EXPECT_EQ(FloatingPanes(frame), Ids{PaneId::StartPage});
  // The left panes are one tab group, generation and configuration another.
  EXPECT_TRUE(frame.tabifiedDockWidgets(frame.Pane(PaneId::Workspace)).contains(frame.Pane(PaneId::Solution)));
  EXPECT_TRUE(frame.tabifiedDockWidgets(frame.Pane(PaneId::Generation)).contains(frame.Pane(PaneId::Configuration)));
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("zopEdit"));
}

TEST_F(Frame, EachLayoutHidesAndFloatsItsPanes) {
  CMainFrame& frame = StartFrame();
  struct Case {
    int layout;
    Ids hidden;
    Ids floating;
  };
  const Case cases[] = {
      {kLayoutStandard, {PaneId::Help, PaneId::Docu, PaneId::StartPage}, {}},
      {kLayoutEdit, {PaneId::Help, PaneId::Docu, PaneId::StartPage, PaneId::Generation}, {}},
      {kLayoutTesting, {PaneId::Help, PaneId::Docu, PaneId::StartPage, PaneId::Workspace}, {}},
      {kLayout2Pages, kAllPanes, kAllPanes},
      {kLayoutDefault, {PaneId::Help}, {PaneId::StartPage}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    ASSERT_TRUE(frame.OnCommand(c.layout));
    EXPECT_EQ(HiddenPanes(frame), c.hidden);
    EXPECT_EQ(FloatingPanes(frame), c.floating);
    // A pane that floated while the frame held its updates still paints.
    for (const PaneEntry& entry : PaneTable())
      EXPECT_TRUE(frame.Pane(entry.id)->updatesEnabled()) << static_cast<int>(entry.id);
    EXPECT_EQ(ProfileInt(u"EntryLastLayout"), c.layout);
    frame.Router().Update(c.layout);
    EXPECT_TRUE(frame.Commands().Action(c.layout).isChecked());
  }
  // "Default" hides the start page when the profile says so.
  CAppProfile(ProfilePath()).WriteProfileInt(u"SectionState", u"EntryStartPage", 0);
  frame.SetLayout(kLayoutStandard);
  frame.SetLayout(kLayoutDefault);
  EXPECT_EQ(HiddenPanes(frame), (Ids{PaneId::Help, PaneId::StartPage}));
}

TEST_F(Frame, TheCurrentLayoutAgainWritesNothingAndAnUnknownOneMovesNoPane) {
  CMainFrame& frame = StartFrame();
  const std::string before = ProfileBytes();
  frame.SetLayout(kLayoutDefault);
  EXPECT_EQ(ProfileBytes(), before);

  const Ids hidden = HiddenPanes(frame), floating = FloatingPanes(frame);
  frame.SetLayout(12345);
  EXPECT_EQ(HiddenPanes(frame), hidden);
  EXPECT_EQ(FloatingPanes(frame), floating);
  EXPECT_EQ(frame.CurrentLayout(), 12345);
  EXPECT_EQ(ProfileInt(u"EntryLastLayout"), 12345);
}

TEST_F(Frame, ARememberedUnknownLayoutAppliesNothing) {
  CAppProfile(ProfilePath()).WriteProfileInt(u"SectionState", u"EntryLastLayout", 12345);
  CMainFrame& frame = StartFrame();
  QCoreApplication::processEvents();
  EXPECT_EQ(frame.CurrentLayout(), kNoLayout);
  EXPECT_EQ(ProfileInt(u"EntryLastLayout"), 12345);
}

TEST_F(Frame, PaneTogglesShowHideAndCheck) {
  CMainFrame& frame = StartFrame();
  for (const PaneEntry& entry : PaneTable()) {
    const int command = static_cast<int>(entry.id);
    SCOPED_TRACE(command);
    QDockWidget* pane = frame.Pane(entry.id);
    QAction& action = frame.Commands().Action(command);
    for (int round = 0; round < 2; ++round) {
      const bool wasHidden = pane->isHidden();
      action.trigger();
      EXPECT_EQ(pane->isHidden(), !wasHidden);
      frame.Router().Update(command);
      EXPECT_EQ(action.isChecked(), wasHidden);
      EXPECT_TRUE(action.isEnabled());
    }
  }
}

TEST_F(Frame, CommandStatesFollowTheLanguageAndTheActiveView) {
  CMainFrame& frame = StartFrame();
  std::vector<int> switched;
  frame.SetLanguageSwitch([&](int language) { switched.push_back(language); });
  const auto enabled = [&](int command) {
    frame.Router().Update(command);
    return frame.Commands().Action(command).isEnabled();
  };
  EXPECT_FALSE(enabled(33392));
  EXPECT_TRUE(enabled(33393));
  frame.OnCommand(33393);
  EXPECT_EQ(switched, std::vector<int>{1033});
  app->m_wLanguage = 1033;
  EXPECT_TRUE(enabled(33392));
  EXPECT_FALSE(enabled(33393));

  EXPECT_FALSE(enabled(32974));
  EXPECT_TRUE(frame.Commands().Action(32974).isChecked());

  struct Case {
    ActiveViewFacts facts;
    bool right, left, close;
  };
  frame.Commands().SetHandler(57602, [] {});
  const Case cases[] = {
      {{true, true, false, 0, 0}, true, false, true},
      {{true, true, false, 1, 0}, false, true, true},
      {{true, false, true, 0, 0}, false, false, false},
      {{true, false, true, 1, 0}, false, false, false},
      {{}, false, false, true},
  };
  for (const Case& c : cases) {
    view.facts = c.facts;
    EXPECT_EQ(enabled(32969), c.right);
    EXPECT_EQ(enabled(32967), c.left);
    EXPECT_EQ(enabled(57602), c.close);
  }
  view.facts = {true, true, false, 0, 0};
  frame.OnCommand(32969);
  EXPECT_EQ(view.moves, std::vector<bool>{true});
}

TEST_F(Frame, TheTabContextMenuOffersTheDocumentsCommandsAndRunsThem) {
  CMainFrame& frame = StartFrame();
  frame.Commands().SetHandler(57602, [] {});
  view.facts = {true, true, false, 0, 0}; // an editor view in group 0
  const std::unique_ptr<QMenu> menu = frame.TabContextMenu();
  std::vector<std::string> texts;
  std::vector<bool> enabled;
  for (QAction* action : menu->actions()) {
    texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    enabled.push_back(action->isEnabled());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"&Speichern\tCtrl+S", "S&chließen", "&Tabbed Document", "-",
                                             "New &Horizontal Tab Group", "New &Vertical Tab Group",
                                             "Zur &Rechten Gruppe verschieben", "Zur &Linken Gruppe verschieben"}));
  EXPECT_TRUE(enabled[1]);                        // close
  EXPECT_FALSE(enabled[2]);                       // no tabbed-document switch in Qt
  EXPECT_TRUE(menu->actions()[2]->isChecked());
  EXPECT_TRUE(enabled[6]);                        // to the right group from group 0
  EXPECT_FALSE(enabled[7]);
  menu->actions()[6]->trigger();
  menu->actions()[5]->trigger();
  EXPECT_EQ(view.moves, std::vector<bool>{true});
  EXPECT_EQ(view.newGroups, std::vector<bool>{true});
}

TEST_F(Frame, FullScreenTogglesAndEscapeLeavesIt) {
  CMainFrame& frame = StartFrame();
  frame.OnCommand(32902);
  EXPECT_TRUE(frame.isFullScreen());
  frame.OnCommand(32902);
  EXPECT_FALSE(frame.isFullScreen());
  frame.OnCommand(32902);
  // Escape reaches the frame from whichever widget has the focus.
  QWidget* focus = frame.Pane(PaneId::Workspace)->widget();
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Escape);
  EXPECT_FALSE(frame.isFullScreen());
}

TEST_F(Frame, F1FloatsADockedHelpPane) {
  CMainFrame& frame = StartFrame();
  const QRect floatingRect(100, 120, 300, 200);
  frame.SetFloatingRect([&](QDockWidget&) { return floatingRect; });
  QDockWidget* help = frame.Pane(PaneId::Help);

  // Default: help is tabbed with the documentation, and is taken out of that group.
  frame.OnCommand(33039);
  EXPECT_FALSE(help->isHidden());
  EXPECT_TRUE(help->isFloating());
  EXPECT_FALSE(frame.Pane(PaneId::Docu)->isFloating());

  // Standard with the help shown: docked alone, it floats at its floating rectangle.
  frame.SetLayout(kLayoutStandard);
  frame.OnCommand(static_cast<int>(PaneId::Help));
  ASSERT_FALSE(help->isFloating());
  frame.OnCommand(33039);
  EXPECT_TRUE(help->isFloating());
  EXPECT_EQ(help->geometry(), floatingRect);
}

TEST_F(Frame, TitleAndLineIndicator) {
  CMainFrame& frame = StartFrame();
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("zopEdit"));
  projects->projectPath = u"/t/demo.zopEdit";
  frame.UpdateCommandUi();
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("demo.zopEdit"));

  QLabel* line = frame.FrameStatusBar()->Indicator(kLineIndicator);
  view.facts = {true, true, false, 0, 0};
  frame.UpdateCommandUi();
  EXPECT_EQ(line->text(), QStringLiteral("Zeile      1"));
  EXPECT_TRUE(line->isEnabled());
  view.facts = {true, true, false, 0, 41};
  frame.UpdateCommandUi();
  EXPECT_EQ(line->text(), QStringLiteral("Zeile     42"));
  view.facts = {true, false, true, 0, 0};
  frame.UpdateCommandUi();
  EXPECT_EQ(line->text(), QString());
  EXPECT_FALSE(line->isEnabled());
  EXPECT_EQ(frame.FrameStatusBar()->Indicator(0)->text(), QStringLiteral("Bereit"));
  EXPECT_EQ(frame.FrameStatusBar()->Indicator(59137)->text(), QString());
}

TEST_F(Frame, TheStopButtonBlinksUntilTheGenerationEnds) {
  CMainFrame& frame = StartFrame();
  QAction& stop = frame.Commands().Action(kCommandStop);
  EXPECT_EQ(frame.GenerationTimer().interval(), 250);
  frame.StartGenerationTimer();
  EXPECT_TRUE(frame.GenerationTimer().isActive());
  for (int tick = 0; tick < 3; ++tick) {
    const bool stopShown = frame.StopImageShown();
    const qint64 before = stop.icon().cacheKey();
    frame.OnTimer(kGenerationTimer);
    EXPECT_NE(stop.icon().cacheKey(), before) << tick;
    EXPECT_EQ(stop.icon().cacheKey(), (stopShown ? frame.StartImage() : frame.StopImage()).cacheKey()) << tick;
    EXPECT_NE(frame.StopImageShown(), stopShown);
  }
  frame.Pane(PaneId::Generation)->hide();
  SendRegisteredMessage(&frame, RegisteredMessage::DoAfterGenerationTerminate);
  EXPECT_FALSE(frame.GenerationTimer().isActive());
  EXPECT_EQ(stop.icon().cacheKey(), frame.StopImage().cacheKey());
  EXPECT_FALSE(frame.Pane(PaneId::Generation)->isHidden());
}

TEST_F(Frame, AddedFoldersAreNamedInOneBox) {
  CMainFrame& frame = StartFrame();
  struct Case {
    bool open, robo, docu;
    std::u16string box; // "" for none
  };
  const Case cases[] = {
      {true, true, true, u"Verzeichnisse ROBO und DOCU hinzugefügt"},
      {true, true, false, u"Verzeichnis ROBO hinzugefügt"},
      {true, false, true, u"Verzeichnis DOCU hinzugefügt"},
      {true, false, false, u""},
      {false, true, true, u""},
  };
  for (const Case& c : cases) {
    boxes->messages.clear();
    projects->projectPath = c.open ? u"/t/demo.zopEdit" : u"";
    projects->robo = c.robo;
    projects->docu = c.docu;
    const int before = frame.AddedRoboDokuFolderCount();
    EXPECT_TRUE(SendRegisteredMessage(&frame, RegisteredMessage::AddedRoboDokuFolder));
    EXPECT_EQ(frame.AddedRoboDokuFolderCount(), before + 1);
    if (c.box.empty()) {
      EXPECT_TRUE(boxes->messages.empty());
    } else {
      ASSERT_EQ(boxes->messages.size(), 1u);
      EXPECT_EQ(boxes->messages[0].text, c.box);
    }
  }
  for (RegisteredMessage message : {RegisteredMessage::MoveDivider, RegisteredMessage::UpdateProjectTreeState,
                                    RegisteredMessage::ConfigurationPaneHeight, RegisteredMessage::SetActiveTab})
    EXPECT_TRUE(SendRegisteredMessage(&frame, message));
}

// Another instance on the bus: a socket of the bus's name form that keeps the lines it gets.
class OtherInstance {
public:
  explicit OtherInstance(const std::u16string& folder) {
    server_.listen(QString::fromStdU16String(folder) + "/" + QString::fromStdU16String(kInstanceSocketPrefix) + "1");
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
      while (QLocalSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] { lines += socket->readAll(); });
      }
    });
  }
  bool Listening() const { return server_.isListening(); }
  QByteArray lines;

private:
  QLocalServer server_;
};

TEST_F(Frame, TheStartPageToggleIsRememberedAndBroadcast) {
  CMainFrame& frame = StartFrame();
  OtherInstance other(app->InstanceBus()->Folder());
  ASSERT_TRUE(other.Listening());
  QDockWidget* startPage = frame.Pane(PaneId::StartPage);
  ASSERT_FALSE(startPage->isHidden());

  frame.OnCommand(32407);
  EXPECT_TRUE(startPage->isHidden());
  EXPECT_EQ(ProfileInt(u"EntryStartPage"), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return other.lines == QByteArray("ShowStartPage 0\n"); }, 10000));
  EXPECT_EQ(other.lines, QByteArray("ShowStartPage 0\n"));

  frame.OnCommand(32407);
  EXPECT_FALSE(startPage->isHidden());
  EXPECT_EQ(ProfileInt(u"EntryStartPage"), 1);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return other.lines == QByteArray("ShowStartPage 0\nShowStartPage 1\n"); }, 10000));
  EXPECT_EQ(other.lines, QByteArray("ShowStartPage 0\nShowStartPage 1\n"));

  // Closing writes the state again.
  startPage->hide();
  frame.close();
  EXPECT_EQ(ProfileInt(u"EntryStartPage"), 0);
}

TEST_F(Frame, TheManualAndTheWebAddressesGoToTheUrlOpener) {
  CMainFrame& frame = StartFrame(u"en_US");
  ASSERT_EQ(app->m_wLanguage, 1033);
  frame.OnCommand(33042);
  frame.OnCommand(32981);
  frame.OnCommand(32983);
  const std::u16string manual =
      QUrl::fromLocalFile(QString::fromStdString(temp / "bin/ZOP_Help_2019_ZOP_ENU.pdf")).toString().toStdU16String();
  EXPECT_EQ(urls, (std::vector<std::u16string>{manual, app->Texts().String(33080), app->Texts().String(33082)}));
}

TEST_F(Frame, TheBarsSpeakTheLanguageOfTheTexts) {
  CMainFrame& frame = StartFrame(u"en_US");
  EXPECT_EQ(frame.menuBar()->actions().first()->text(), QStringLiteral("&Project"));
  EXPECT_EQ(frame.Commands().Action(32890).toolTip(), QStringLiteral("Open a recent project"));
  EXPECT_EQ(frame.FrameStatusBar()->Indicator(0)->text(), QStringLiteral("Ready"));
  EXPECT_EQ(frame.Pane(PaneId::StartPage)->windowTitle(), QStringLiteral("Start Page"));
  view.facts = {true, true, false, 0, 0};
  frame.UpdateCommandUi();
  EXPECT_EQ(frame.FrameStatusBar()->Indicator(kLineIndicator)->text(), QStringLiteral("Line      1"));
}

TEST_F(Frame, TheLanguageCommandsSwitchTheBarsAndLeaveTheProfile) {
  CMainFrame& frame = StartFrame();
  const std::string profile = ProfileBytes();
  frame.OnCommand(33393);
  EXPECT_EQ(app->m_wLanguage, 1033);
  EXPECT_EQ(frame.menuBar()->actions().first()->text(), QStringLiteral("&Project"));
  EXPECT_EQ(frame.Commands().Action(32890).toolTip(), QStringLiteral("Open a recent project"));
  EXPECT_EQ(frame.FrameStatusBar()->Indicator(0)->text(), QStringLiteral("Ready"));
  frame.OnCommand(33392);
  EXPECT_EQ(app->m_wLanguage, 1031);
  EXPECT_EQ(frame.menuBar()->actions().first()->text(), QStringLiteral("&Projekt"));
  EXPECT_EQ(frame.FrameStatusBar()->Indicator(0)->text(), QStringLiteral("Bereit"));
  EXPECT_EQ(ProfileBytes(), profile);
  EXPECT_TRUE(boxes->messages.empty());

  fs::remove(temp / "bin/Languages/LangENU-ZOPEDIT.txt");
  frame.OnCommand(33393);
  ASSERT_EQ(boxes->messages.size(), 1u);
  EXPECT_EQ(boxes->messages[0].text, u"Language library could not be loaded");
  EXPECT_EQ(app->m_wLanguage, 1031);
  EXPECT_EQ(frame.menuBar()->actions().first()->text(), QStringLiteral("&Projekt"));
}

} // namespace
} // namespace zop

namespace zop {
namespace {

// The texts of the project menu's "&Neu" submenu as the menu shows them.
std::vector<std::string> CreateProjectItems(CMainFrame& frame) {
  QMenu* project = frame.Commands().Popup({0});
  EXPECT_NE(project, nullptr);
  emit project->aboutToShow();
  std::vector<std::string> items;
  if (QMenu* sub = frame.Commands().Action(kCommandNewProject).menu())
    for (QAction* action : sub->actions())
      if (!action->isSeparator() && !action->menu())
        items.push_back(action->text().toStdString());
  return items;
}

TEST_F(Frame, TheProjectMenuListsTheTemplatesOfTheFileAsItIsWhenOpened) {
  CMainFrame& frame = StartFrame();
  EXPECT_TRUE(CreateProjectItems(frame).empty()); // no file: "&Neu" stays a command
  fs::create_directories(temp / "bin/Templates");
  const auto write = [&](const std::string& lines) {
    std::ofstream(temp / "bin/Templates/Create_Project_menu.txt", std::ios::binary) << "Create project\r\n" << lines;
  };
  write("\"Empty\" \"Empty/_0.zop\"\r\n");
  EXPECT_EQ(CreateProjectItems(frame), std::vector<std::string>({"Empty"}));
  write("\"Empty\" \"Empty/_0.zop\"\r\n\"Standard\" \"Standard/_1.zop\"\r\n");
  EXPECT_EQ(CreateProjectItems(frame), std::vector<std::string>({"Empty", "Standard"}));
}

TEST_F(Frame, ToolBarButtonsPanesAndMenusShowTheirImages) {
  CMainFrame& frame = StartFrame();
  QToolBar* toolBar = frame.findChild<QToolBar*>(QStringLiteral("toolBar"));
  ASSERT_NE(toolBar, nullptr);
  int buttons = 0;
  for (QAction* action : toolBar->actions()) {
    if (action->isSeparator())
      continue;
    ++buttons;
    EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
    const auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
  }
  EXPECT_EQ(buttons, 18);
  for (const PaneEntry& entry : PaneTable())
    EXPECT_FALSE(frame.Pane(entry.id)->windowIcon().isNull()) << static_cast<int>(entry.id);
  EXPECT_FALSE(frame.windowIcon().isNull());

  // The project menu: "&Neu" as a submenu lends 32887's image, the recent projects show
  // the program's icon.
  fs::create_directories(temp / "bin/Templates");
  std::ofstream(temp / "bin/Templates/Create_Project_menu.txt", std::ios::binary)
      << "Create project\r\n\"Empty\" \"Empty/_0.zop\"\r\n";
  QMenu* project = frame.Commands().Popup({0});
  emit project->aboutToShow();
  const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
  EXPECT_EQ(image(frame.Commands().Action(kCommandNewProject).icon()), image(CommandImage(32887)));
  EXPECT_EQ(image(frame.Commands().Action(32889).icon()), image(CommandImage(32889)));
}

TEST_F(Frame, ALanguageSwitchShowsTheHelpPagesOfTheLanguage) {
  for (const char* folder : {"ZOP_Help_2019_ZOP_ENU", "ZOP_Help_2019_ZOP_DEU"}) {
    fs::create_directories(temp / ("bin/" + std::string(folder)));
    std::ofstream(temp / ("bin/" + std::string(folder) + "/index.htm")) << "<html><body>" << folder << "</body></html>";
  }
  CMainFrame& frame = StartFrame();
  auto* help = qobject_cast<CPaneHelp*>(frame.Pane(PaneId::Help));
  ASSERT_NE(help, nullptr);
  frame.OnCommand(33039); // F1: the help pane shows
  ASSERT_FALSE(help->isHidden());
  ASSERT_NE(help->HelpWindow(), nullptr);
  EXPECT_TRUE(help->HelpWindow()->toPlainText().contains(QStringLiteral("ZOP_DEU")));
  frame.OnCommand(33393);
  ASSERT_NE(help->HelpWindow(), nullptr);
  EXPECT_TRUE(help->HelpWindow()->toPlainText().contains(QStringLiteral("ZOP_ENU")));
}

} // namespace
} // namespace zop
