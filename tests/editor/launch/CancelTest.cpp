// Ending a run zopEdit started, with test children in zopGen's place: Stop, closing the
// project and closing the window each send one cancel request, wait half a second, and
// kill a child that still runs; the run's exit code is 7 whatever the child did.
#include "tests/editor/launch/LaunchFixture.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <regex>

namespace zop::test {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kCommandCloseProject = 32889;

class Cancel : public Launch {
protected:
  // Starts the robot and waits until the child takes the signal.
  void StartRun() {
    App().OnGenerationStart();
    ASSERT_TRUE(WaitForText(u"ready\n")) << ViewText();
    pid = View()->Redirect().Process()->processId();
    QObject::connect(View()->Redirect().Process(), &QProcess::finished,
                     [this](int code, QProcess::ExitStatus status) {
                       ended = SteadyClock::now();
                       endStatus = status == QProcess::CrashExit ? 128 + code : code;
                     });
  }
  void ExpectGone() {
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), -1);
    EXPECT_EQ(errno, ESRCH);
  }

  qint64 pid = 0;
  SteadyClock::time_point ended;
  int endStatus = -1; // as the child ended: its exit code, or 128 + the signal
};

TEST_F(Cancel, TheChildGetsItsArgumentsAndTheHandleIsNewForEachRun) {
  StartWithChild("ignore");
  OpenProjectForChild();
  std::vector<std::u16string> handles;
  for (int run = 1; run <= 2; ++run) {
    StartRun();
    const std::u16string text = ViewText();
    const std::wstring wide(text.begin(), text.end());
    std::wsmatch match;
    ASSERT_TRUE(std::regex_search(wide, match, std::wregex(L"arg: -zop_handle_generation=([0-9A-F]{8})\n"))) << text;
    const std::wstring handle = match[1].str();
    handles.push_back(std::u16string(handle.begin(), handle.end()));
    EXPECT_EQ(text, u"arg: " + temp.utf16("child/zopGen") + u"\narg: " + temp.utf16("p/main.zop") +
                        u"\narg: -zop_overwrite=yes\narg: -zop_handle_generation=" + handles.back() + u"\nready\n");
    App().OnGenerationStop();
    ASSERT_TRUE(WaitForTerminate(run));
  }
  EXPECT_NE(handles[0], handles[1]);
}

TEST_F(Cancel, StopKillsAChildThatStaysAfterHalfASecondOnly) {
  struct Case {
    const char* mode;
    int childStatus;
    bool killed;
  } cases[] = {
      {"ignore", 128 + SIGKILL, true},
      {"exit3", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    StartWithChild(c.mode);
    OpenProjectForChild();
    StartRun();
    const SteadyClock::time_point stop = SteadyClock::now();
    App().OnGenerationStop();
    ASSERT_TRUE(WaitForTerminate());
    EXPECT_EQ(Count(ViewText(), u"USR1\n"), 1);
    EXPECT_EQ(View()->Redirect().ChildStatus(), c.childStatus);
    if (c.killed) {
      EXPECT_GE(ended - stop, std::chrono::milliseconds(CPaneGeneration::kCancelWaitMs));
    }
    EXPECT_EQ(Pane().LastExitCode(), 7);
    EXPECT_EQ(terminates.count, 1);
    ExpectGone();
    zopEdit.reset();
    terminates.count = 0;
    std::filesystem::remove_all(temp / "child");
  }
}

// Closing the project or the main window while a run goes on: one cancel request, then
// SIGKILL, and no signal once the child has ended. Closing the project takes the output
// view away: the signals are counted in the child's log.
TEST_F(Cancel, ClosingTheProjectOrTheWindowEndsTheRunOnce) {
  const std::pair<const char*, std::function<void(CzopEditApp&)>> closings[] = {
      {"close project", [](CzopEditApp& app) { app.MainFrame()->OnCommand(kCommandCloseProject); }},
      {"close window", [](CzopEditApp& app) { app.MainFrame()->close(); }},
  };
  const std::string log = temp / "child.log";
  ::setenv("ZOP_LAUNCH_CHILD_LOG", log.c_str(), 1);
  for (const auto& [what, close] : closings) {
    SCOPED_TRACE(what);
    const bool closesProject = std::string(what) == "close project";
    std::filesystem::remove(log);
    StartWithChild("ignore");
    OpenProjectForChild();
    StartRun();
    close(App());
    EXPECT_EQ(zopEdit->layer->OpenProjectPath(), closesProject ? u"" : temp.utf16("p/p.zopEdit"));
    EXPECT_EQ(Pane().HostedView() == nullptr, closesProject);
    EXPECT_EQ(ReadBytes(log), "USR1\n");
    EXPECT_EQ(endStatus, 128 + SIGKILL);
    ExpectGone();
    // Whatever ends the run again finds no child.
    App().OnGenerationStop();
    zopEdit->layer->OnCloseDocument();
    EXPECT_EQ(ReadBytes(log), "USR1\n");
    ASSERT_TRUE(WaitForTerminate());
    EXPECT_EQ(Pane().LastExitCode(), 7);
    EXPECT_EQ(terminates.count, 1);
    zopEdit.reset();
    terminates.count = 0;
    endStatus = -1;
    std::filesystem::remove_all(temp / "child");
  }
  ::unsetenv("ZOP_LAUNCH_CHILD_LOG");
}

// The output view going while its child runs (the pane cleared, as the next launch
// does): the child is killed and waited for, and the run still ends once, with 7.
TEST_F(Cancel, ClearingThePaneKillsTheRunningChild) {
  StartWithChild("ignore");
  OpenProjectForChild();
  StartRun();
  Pane().ClearGeneration();
  EXPECT_EQ(Pane().HostedView(), nullptr);
  ExpectGone();
  EXPECT_EQ(Pane().LastExitCode(), 7);
  EXPECT_EQ(Pane().Process(), nullptr);
  ASSERT_TRUE(WaitForTerminate());
  EXPECT_EQ(terminates.count, 1);
  EXPECT_TRUE(Enabled(kCommandStart));
}

// A runner started again right after its child ended reports the earlier run once, then
// the new one at its own end only.
TEST_F(Cancel, ARunnerStartedAgainReportsEachRunAtItsEnd) {
  StartWithChild("exit3");
  OpenProjectForChild();
  StartRun();
  CRedirect& redirect = View()->Redirect();
  redirect.Cancel();
  ASSERT_TRUE(redirect.WaitForFinished(10000)); // ended; its report still waits
  RedirectStart again;
  again.commandLine = u"\"" + temp.utf16("child/zopGen") + u"\"";
  again.mainWindow = &Frame();
  again.generationPane = &Pane();
  ASSERT_TRUE(View()->OpenRedirect(again));
  EXPECT_EQ(terminates.count, 1);
  EXPECT_EQ(Pane().LastExitCode(), 7);
  ASSERT_TRUE(WaitForText(u"ready\n"));
  EXPECT_TRUE(redirect.IsRunning());
  EXPECT_EQ(terminates.count, 1) << "the earlier end is not the new run's";
  redirect.Cancel();
  ASSERT_TRUE(WaitForTerminate(2));
  EXPECT_EQ(redirect.ChildStatus(), 3);
}

} // namespace
} // namespace zop::test
