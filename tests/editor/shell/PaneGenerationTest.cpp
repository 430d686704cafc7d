#include "editor/shell/PaneGeneration.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>

#include <chrono>
#include <vector>

namespace zop {
namespace {

using Clock = std::chrono::steady_clock;

// When the pane signalled the child, over the real process.
struct SignalLog {
  std::vector<Clock::time_point> cancels;
  std::vector<Clock::time_point> kills;
};

class RecordingProcess final : public GenerationProcess {
public:
  RecordingProcess(QProcess& process, SignalLog& log) : inner_(&process), log_(log) {}
  bool IsRunning() const override { return inner_.IsRunning(); }
  void SendCancel() override {
    log_.cancels.push_back(Clock::now());
    inner_.SendCancel();
  }
  bool WaitForFinished(int milliseconds) override { return inner_.WaitForFinished(milliseconds); }
  void Kill() override {
    log_.kills.push_back(Clock::now());
    inner_.Kill();
  }

private:
  CQtGenerationProcess inner_;
  SignalLog& log_;
};

class GenerationChild : public testing::Test {
protected:
  // Starts the child in mode ("ignore" or "exit") and waits until it takes the signal.
  void Start(const char* mode) {
    child.start(QStringLiteral(CANCEL_CHILD_PATH), {QString::fromLatin1(mode)});
    ASSERT_TRUE(child.waitForStarted(10000));
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!output.contains("ready\n") && Clock::now() < deadline) {
      child.waitForReadyRead(1000);
      output += child.readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("ready\n"));
    pane.SetProcess(std::make_unique<RecordingProcess>(child, log));
  }
  int CancelLines() {
    output += child.readAllStandardOutput();
    return static_cast<int>(output.count("USR1\n"));
  }

  QProcess child;
  QByteArray output;
  SignalLog log;
  CPaneGeneration pane;
};

TEST_F(GenerationChild, AChildThatIgnoresTheCancelGetsOneSignalThenSigkillHalfASecondLater) {
  Start("ignore");
  const GenerationEnd end = pane.EndGeneration();
  EXPECT_TRUE(end.cancelSent);
  EXPECT_TRUE(end.killed);
  EXPECT_TRUE(end.ended);
  ASSERT_EQ(log.cancels.size(), 1u);
  ASSERT_EQ(log.kills.size(), 1u);
  EXPECT_GE(log.kills[0] - log.cancels[0], std::chrono::milliseconds(CPaneGeneration::kCancelWaitMs));
  EXPECT_EQ(child.state(), QProcess::NotRunning);
  EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(CancelLines(), 1);

  // Once: the ended child is not signalled again.
  const GenerationEnd again = pane.EndGeneration();
  EXPECT_FALSE(again.cancelSent);
  EXPECT_TRUE(again.ended);
  EXPECT_EQ(log.cancels.size(), 1u);
  EXPECT_EQ(log.kills.size(), 1u);
}

TEST_F(GenerationChild, AChildThatEndsOnTheCancelGetsNoSigkill) {
  Start("exit");
  const GenerationEnd end = pane.EndGeneration();
  EXPECT_TRUE(end.cancelSent);
  EXPECT_FALSE(end.killed);
  EXPECT_TRUE(end.ended);
  EXPECT_EQ(log.cancels.size(), 1u);
  EXPECT_TRUE(log.kills.empty());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 1);
  EXPECT_EQ(CancelLines(), 1);
}

TEST_F(GenerationChild, AnEndedChildOrNoneIsNotSignalled) {
  Start("ignore");
  child.kill();
  ASSERT_TRUE(child.waitForFinished(10000));
  pane.PostCancelGeneration();
  EXPECT_TRUE(log.cancels.empty());
  EXPECT_TRUE(pane.EndGeneration().ended);
  EXPECT_TRUE(log.cancels.empty());
  EXPECT_TRUE(log.kills.empty());
  EXPECT_EQ(CancelLines(), 0);

  pane.SetProcess(static_cast<QProcess*>(nullptr));
  EXPECT_EQ(pane.Process(), nullptr);
  pane.PostCancelGeneration();
  EXPECT_TRUE(pane.EndGeneration().ended);
}

TEST(CPaneGeneration, HostsTheOutputViewOnBlackUntilCleared) {
  CPaneGeneration pane;
  pane.resize(300, 200);
  pane.show();
  const QImage empty = pane.widget()->grab().toImage();
  EXPECT_EQ(empty.pixelColor(empty.width() / 2, empty.height() / 2), QColor(0, 0, 0));
  EXPECT_EQ(pane.CaptionLine(), u"Generation");

  QPointer<QWidget> view = new QPlainTextEdit;
  pane.HostGenerationView(view, u"/p/robo/gen.zop");
  EXPECT_TRUE(pane.isAncestorOf(view));
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(pane.HostedView(), view.data());
  EXPECT_EQ(pane.ScriptPath(), u"/p/robo/gen.zop");
  EXPECT_EQ(pane.CaptionLine(), u"Generation - gen.zop");
  QProcess process;
  pane.SetProcess(&process);
  EXPECT_NE(pane.Process(), nullptr);

  pane.ClearGeneration();
  EXPECT_TRUE(view.isNull());
  EXPECT_EQ(pane.HostedView(), nullptr);
  EXPECT_EQ(pane.Process(), nullptr);
  EXPECT_EQ(pane.ScriptPath(), u"");
  EXPECT_EQ(pane.CaptionLine(), u"Generation");
}

} // namespace
} // namespace zop
