#include "editor/projects/ProjectLayer.h"
#include "editor/shell/AppProfile.h"
#include "editor/shell/CommandRegistry.h"
#include "editor/shell/InstanceBus.h"
#include "editor/shell/InstanceMessage.h"
#include "editor/shell/MainFrame.h"
#include "editor/shell/MyRecentFileList.h"
#include "editor/shell/ProcessStarter.h"
#include "tests/editor/projects/AppSeams.h"
#include "editor/shell/ZopEditApp.h"
#include "tests/editor/shell/BusPeerProcess.h"
#include "tests/editor/shell/FixedScreenInfo.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 10000;

std::u16string U16(const std::string& text) { return QString::fromStdString(text).toStdU16String(); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

using test::RecordingStarter;
using test::StartCall;

// zopEdit in this process (instance A) with the projects layer, on this process's runtime
// folder; projects under "<temp>/t/a b/".
class Instance : public testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(temp / "t/a b");
    for (const char* name : {"p.zopEdit", "P.zopEdit", "q.zopEdit"})
      test::WriteBytes(Project(name), "<zopEdit version=\"3.0.0\">\n</zopEdit>\n");
    fs::create_symlink(Project("p.zopEdit"), temp / "t/link.zopEdit");
  }

  std::string Project(const std::string& name) const { return temp / ("t/a b/" + name); }

  // starter: the real one when null.
  CzopEditApp& StartApp(std::vector<std::u16string> arguments = {}, std::unique_ptr<ProcessStarter> starter = {}) {
    AppSetup setup;
    setup.arguments = std::move(arguments);
    setup.programFile = U16(temp / "bin/zopEdit");
    setup.profilePath = U16(temp / "zopEdit.conf");
    setup.documentsFolder = U16(temp / "Documents/ZOP");
    setup.uiLanguages = {u"de_DE"};
    setup.sink = std::make_unique<test::RecordingMessageSink>();
    setup.screen = std::make_unique<test::FixedScreenInfo>(ScreenRect{0, 0, 800, 800}, 32);
    auto projects = std::make_unique<CProjectLayer>();
    layer = projects.get();
    setup.projects = std::move(projects);
    setup.starter = std::move(starter);
    setup.installCrashHandler = false;
    app = std::make_unique<CzopEditApp>(std::move(setup));
    EXPECT_TRUE(app->InitInstance());
    return *app;
  }

  static std::string RuntimeFolder() { return qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString() + "/zopEdit"; }

  test::TempDir temp;
  CProjectLayer* layer = nullptr;
  std::unique_ptr<CzopEditApp> app;
};

// The instance sockets that appear in a folder (created or moved there), in order, up to a
// marker file the watcher makes itself.
class FolderCreations {
public:
  explicit FolderCreations(const std::string& folder) : folder_(folder), fd_(::inotify_init1(IN_CLOEXEC)) {
    if (fd_ >= 0)
      ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
  }
  ~FolderCreations() {
    if (fd_ >= 0)
      ::close(fd_);
  }

  std::optional<std::vector<std::string>> Collect() {
    const std::string marker = "marker-" + std::to_string(::getpid());
    test::WriteBytes(folder_ + "/" + marker, "");
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      pollfd ready{fd_, POLLIN, 0};
      if (::poll(&ready, 1, kWaitMs) <= 0)
        return std::nullopt;
      const ssize_t count = ::read(fd_, buffer, sizeof buffer);
      if (count <= 0)
        return std::nullopt;
      for (ssize_t at = 0; at < count;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        const std::string name = event->len ? event->name : "";
        if (name == marker) {
          ::unlink((folder_ + "/" + marker).c_str());
          return names;
        }
        if (name.rfind(SocketPrefix(), 0) == 0)
          names.push_back(name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

private:
  static std::string SocketPrefix() {
    const std::u16string prefix = kInstanceSocketPrefix;
    return std::string(prefix.begin(), prefix.end());
  }

  std::string folder_;
  int fd_;
};

// The real zopEdit (instance B), offscreen, on this process's runtime folder and a home
// and profile of its own in the folder home.
class SecondInstance {
public:
  SecondInstance(const std::string& home, const std::vector<std::string>& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", Q(home));
    environment.insert("XDG_CONFIG_HOME", Q(home + "/config"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LANGUAGE", "de");
    environment.remove("ZOP_EDIT_QUIT_WHEN_SHOWN");
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList list;
    for (const std::string& argument : arguments)
      list << Q(argument);
    process_.start(ZOPEDIT_PATH, list);
  }
  ~SecondInstance() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(kWaitMs);
    }
  }

  // Waits with the event loop running, so that this process's instance answers.
  bool WaitForEnd() {
    if (process_.state() == QProcess::NotRunning)
      return true;
    QSignalSpy finished(&process_, &QProcess::finished);
    return finished.wait(kWaitMs);
  }
  QProcess& Process() { return process_; }
  std::string Socket() const {
    const std::u16string prefix = kInstanceSocketPrefix;
    return std::string(prefix.begin(), prefix.end()) + std::to_string(process_.processId());
  }

private:
  QProcess process_;
};

int RaiseCount(const QSignalSpy& received) {
  int raised = 0;
  for (const QList<QVariant>& arguments : received)
    raised += arguments.at(0).value<InstanceMessage>().kind == InstanceMessageKind::Raise;
  return raised;
}

// Started for a project that A holds (by its path or through a link), B brings A to the
// front and ends at once with 0, before it ever listens.
TEST_F(Instance, ASecondStartForTheOpenProjectRaisesTheFirstAndEnds) {
  CzopEditApp& a = StartApp({U16(Project("p.zopEdit"))});
  ASSERT_EQ(layer->OpenProjectPath(), U16(Project("p.zopEdit")));
  QSignalSpy received(a.InstanceBus(), &CInstanceBus::messageReceived);

  for (const std::string& argument : {Project("p.zopEdit"), temp / "t/link.zopEdit"}) {
    SCOPED_TRACE(argument);
    FolderCreations creations(RuntimeFolder());
    received.clear();
    SecondInstance b(temp / "b", {argument});
    ASSERT_TRUE(b.WaitForEnd());
    EXPECT_EQ(b.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(b.Process().exitCode(), 0);
    EXPECT_EQ(creations.Collect(), std::vector<std::string>{}); // no socket of B's
    EXPECT_TRUE(QTest::qWaitFor([&] { return RaiseCount(received) == 1; }, kWaitMs));
    EXPECT_EQ(RaiseCount(received), 1);
    EXPECT_TRUE(a.MainFrame()->isVisible());
    EXPECT_TRUE(a.MainFrame()->isMaximized());
  }
  EXPECT_EQ(layer->OpenProjectPath(), U16(Project("p.zopEdit")));
}

// Another file (its name differs in case only) opens in B, which then answers for it;
// an instance without a project answers "".
TEST_F(Instance, ASecondStartForAnotherFileOpensItAndAnswersForIt) {
  CzopEditApp& a = StartApp({U16(Project("p.zopEdit"))});
  QSignalSpy received(a.InstanceBus(), &CInstanceBus::messageReceived);
  struct Case {
    std::vector<std::string> arguments;
    std::u16string project;
  };
  const Case cases[] = {
      {{Project("P.zopEdit")}, U16(Project("P.zopEdit"))},
      {{}, u""},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromStdU16String(c.project).toStdString());
    FolderCreations creations(RuntimeFolder());
    SecondInstance b(temp / ("b" + std::to_string(++run)), c.arguments);
    const std::string socket = RuntimeFolder() + "/" + b.Socket();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return fs::exists(socket) || b.Process().state() == QProcess::NotRunning; }, kWaitMs));
    ASSERT_EQ(b.Process().state(), QProcess::Running);
    EXPECT_EQ(CInstanceBus::AskOpenProject(Q(socket), kWaitMs), c.project);
    EXPECT_EQ(creations.Collect(), std::vector<std::string>{b.Socket()});
  }
  EXPECT_EQ(RaiseCount(received), 0);
}

// One process holds one project: another one, opened here or chosen from the recent list,
// goes to a new process of this program; this one keeps its project. The result is the
// start's.
TEST_F(Instance, WithAProjectOpenAnotherGoesToANewProcess) {
  for (const bool started : {true, false}) {
    for (const bool fromRecentList : {false, true}) {
      SCOPED_TRACE(std::to_string(started) + (fromRecentList ? " recent" : " open"));
      std::vector<StartCall> calls;
      CzopEditApp& a = StartApp({U16(Project("p.zopEdit"))}, std::make_unique<RecordingStarter>(calls, started));
      const std::u16string other = U16(Project("q.zopEdit"));
      if (fromRecentList) {
        a.AddToRecentFileList(U16(Project("P.zopEdit")));
        a.AddToRecentFileList(other);
        EXPECT_TRUE(a.MainFrame()->OnCommand(57616));
      } else {
        EXPECT_EQ(layer->OpenProject(a, other), started);
      }
      EXPECT_EQ(calls, (std::vector<StartCall>{{U16(temp / "bin/zopEdit"), other}}));
      EXPECT_EQ(layer->OpenProjectPath(), U16(Project("p.zopEdit")));
      EXPECT_FALSE(a.m_bOpeningRecentFile);
      app.reset();
    }
  }
}

TEST_F(Instance, WithoutAProjectARecentEntryOpensHere) {
  std::vector<StartCall> calls;
  CzopEditApp& a = StartApp({}, std::make_unique<RecordingStarter>(calls, true));
  a.AddToRecentFileList(U16(Project("q.zopEdit")));
  a.MainFrame()->OnCommand(57616);
  EXPECT_EQ(layer->OpenProjectPath(), U16(Project("q.zopEdit")));
  EXPECT_TRUE(calls.empty());
}

// The start's own result: a missing or unusable program is no success; a started one gets
// the path, blanks and all, as its one argument.
TEST_F(Instance, StartingAnInstanceReportsWhetherItStarted) {
  CzopEditApp& a = StartApp();
  const std::u16string project = U16(Project("q.zopEdit"));
  EXPECT_FALSE(a.StartInstanceForProject(project)); // no bin/zopEdit
  fs::create_directories(temp / "bin");
  test::WriteBytes(temp / "bin/zopEdit", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$0.args.tmp\"\nmv \"$0.args.tmp\" \"$0.args\"\n");
  EXPECT_FALSE(a.StartInstanceForProject(project)); // not executable
  fs::permissions(temp / "bin/zopEdit", fs::perms::owner_all);
  EXPECT_TRUE(a.StartInstanceForProject(project));
  EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(temp / "bin/zopEdit.args"); }, kWaitMs));
  std::ifstream args(temp / "bin/zopEdit.args");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(args), {}), "1|" + Project("q.zopEdit") + "|");
}

std::vector<QString> Texts(const QMenu& menu) {
  std::vector<QString> texts;
  for (const QAction* action : menu.actions())
    texts.push_back(action->text());
  return texts;
}

// The project menu's submenu and the toolbar's popup list the entries each time they
// open; an empty list shows its greyed placeholder.
TEST_F(Instance, TheRecentMenusListTheEntriesWhenTheyOpen) {
  CzopEditApp& a = StartApp();
  QMenu* submenu = a.MainFrame()->Commands().Popup({0, 5});
  ASSERT_NE(submenu, nullptr);
  emit submenu->aboutToShow();
  EXPECT_EQ(Texts(*submenu), std::vector<QString>{"Recent File"});
  EXPECT_FALSE(submenu->actions()[0]->isEnabled());

  a.AddToRecentFileList(u"/Projects/Demo/demo.zopEdit");
  a.AddToRecentFileList(u"/p/R&D/x.zopEdit");
  emit submenu->aboutToShow();
  const std::vector<QString> listed = {"&1 x    \t/p/R&&D/x.zopEdit", "&2 demo    \t/Projects/Demo/demo.zopEdit"};
  EXPECT_EQ(Texts(*submenu), listed);
  EXPECT_TRUE(submenu->actions()[0]->isEnabled());

  QPointer<QMenu> popup = a.OnRecentProjects();
  ASSERT_TRUE(popup);
  EXPECT_EQ(Texts(*popup), listed);
  popup->hide();
  EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, kWaitMs));
}

// A project path equal only in case stays in the list; the equal one goes.
TEST_F(Instance, RemovingFromTheRecentListComparesExactly) {
  CzopEditApp& a = StartApp();
  for (const char16_t* path : {u"/p/x.zopEdit", u"/P/x.zopEdit", u"/p/y.zopEdit"})
    a.AddToRecentFileList(path);
  a.RemoveFromRecentFileList(u"/p/x.zopEdit");
  EXPECT_EQ(a.GetRecentFileNames(), (std::vector<std::u16string>{u"/p/y.zopEdit", u"/P/x.zopEdit"}));
  a.RemoveFromRecentFileList(u"/p/./y.zopEdit"); // the same path made full
  EXPECT_EQ(a.GetRecentFileNames(), (std::vector<std::u16string>{u"/P/x.zopEdit"}));
}

TEST_F(Instance, StartUpReadsTheRecentListAndThePreviewPages) {
  CAppProfile profile(U16(temp / "zopEdit.conf"));
  profile.WriteProfileString(u"Recent File List", u"File1", u"/p/a.zopEdit");
  profile.WriteProfileInt(u"Settings", u"PreviewPages", 3);
  CzopEditApp& a = StartApp();
  EXPECT_EQ(a.GetRecentFileNames(), std::vector<std::u16string>{u"/p/a.zopEdit"});
  EXPECT_EQ(a.m_nNumPreviewPages, 3);
}

// Two processes on one profile: what one adds the other lists once it heard of it, and the
// last writer's list is what both show.
TEST_F(Instance, TwoProcessesOnOneProfileShowTheLastWritersList) {
  CzopEditApp& a = StartApp();
  test::Peer b(qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString(), temp / "zopEdit.conf");
  ASSERT_FALSE(b.WaitListening().empty());

  a.AddToRecentFileList(u"/p/a.zopEdit");
  EXPECT_EQ(b.WaitForLineStarting("recent "), "&1 a    \t/p/a.zopEdit");

  b.Command("add /p/b.zopEdit");
  EXPECT_EQ(b.WaitForLineStarting("recent "), "&1 b    \t/p/b.zopEdit|&2 a    \t/p/a.zopEdit");
  const std::vector<std::u16string> expected{u"/p/b.zopEdit", u"/p/a.zopEdit"};
  EXPECT_TRUE(QTest::qWaitFor([&] { return a.GetRecentFileNames() == expected; }, kWaitMs));
  EXPECT_EQ(a.GetRecentFileNames(), expected);
  QMenu* submenu = a.MainFrame()->Commands().Popup({0, 5});
  ASSERT_NE(submenu, nullptr);
  emit submenu->aboutToShow();
  EXPECT_EQ(Texts(*submenu), (std::vector<QString>{"&1 b    \t/p/b.zopEdit", "&2 a    \t/p/a.zopEdit"}));
}

} // namespace
} // namespace zop
