#include "editor/projects/Redirect.h"

#include "editor/shell/PaneGeneration.h"
#include "foundation/CommandLineArguments.h"
#include "platform/ChildProcess.h"
#include "platform/Process.h"

#include <QPointer>

#include <cerrno>
#include <cstdio>

namespace zop {
namespace {

constexpr int kStartWaitMs = 30000;

std::u16string StartErrorText(int error) {
  char text[64];
  std::snprintf(text, sizeof text, "Redirect console error: %x\r\n", static_cast<unsigned>(error));
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }

// The pane's handle: it forwards to the runner while that exists.
class CRedirectProcess final : public GenerationProcess {
public:
  explicit CRedirectProcess(CRedirect& redirect) : redirect_(&redirect) {}
  bool IsRunning() const override { return redirect_ && redirect_->IsRunning(); }
  void SendCancel() override {
    if (redirect_)
      redirect_->Cancel();
  }
  bool WaitForFinished(int milliseconds) override { return !redirect_ || redirect_->WaitForFinished(milliseconds); }
  void Kill() override {
    if (redirect_)
      redirect_->Kill();
  }

private:
  QPointer<CRedirect> redirect_;
};

} // namespace

CRedirect::CRedirect(RedirectOutput& view) : view_(view) {}

CRedirect::~CRedirect() {
  if (process_)
    EndRun(true);
}

void CRedirect::EndRun(bool viewGoes) {
  disconnect(process_.get(), nullptr, this, nullptr);
  EndRunningChild();
  if (running_) {
    RecordEnd();
    ReportEnd(viewGoes);
  }
}

void CRedirect::EndRunningChild() {
  if (!IsRunning())
    return;
  endedByEditor_ = true;
  process_->kill();
  process_->waitForFinished(kKillWaitMs);
}

bool CRedirect::Open(const RedirectStart& start) {
  Close();
  view_.ClearOutput();
  const std::vector<std::u16string> argv = SplitWindowsArguments(start.commandLine);
  int error = argv.empty() ? ENOENT : ProgramStartError(argv.front());
  if (!error) {
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments;
    for (std::size_t i = 1; i < argv.size(); ++i)
      arguments << Q(argv[i]);
    connect(process.get(), &QProcess::readyReadStandardOutput, this, &CRedirect::OnOutput);
    connect(process.get(), &QProcess::finished, this, &CRedirect::OnFinished);
    process->start(Q(argv.front()), arguments, QIODevice::ReadWrite);
    if (process->waitForStarted(kStartWaitMs)) {
      process_ = std::move(process);
      start_ = start;
      ++run_;
      running_ = true;
      endedByEditor_ = false;
      childStatus_ = exitCode_ = -1;
      return true;
    }
    disconnect(process.get(), nullptr, this, nullptr);
    error = ProgramStartError(argv.front());
    if (!error)
      error = ENOEXEC; // the file is there but the system cannot run it
  }
  view_.AppendText(StartErrorText(error));
  return false;
}

void CRedirect::Close() {
  if (!process_)
    return;
  EndRun(false);
  process_.reset();
}

bool CRedirect::IsRunning() const { return process_ && process_->state() != QProcess::NotRunning; }

void CRedirect::Cancel() {
  if (!IsRunning())
    return;
  endedByEditor_ = true;
  SendCancelRequest(static_cast<int>(process_->processId()));
}

void CRedirect::Kill() {
  if (!IsRunning())
    return;
  endedByEditor_ = true;
  process_->kill();
}

bool CRedirect::WaitForFinished(int milliseconds) {
  if (!IsRunning())
    return true;
  return process_->waitForFinished(milliseconds) || !IsRunning();
}

std::unique_ptr<GenerationProcess> CRedirect::MakeProcessHandle() {
  return IsRunning() ? std::make_unique<CRedirectProcess>(*this) : nullptr;
}

void CRedirect::OnOutput() {
  if (process_)
    view_.AppendOutput(process_->readAllStandardOutput());
}

void CRedirect::OnFinished() {
  OnOutput();
  view_.FlushOutput();
  RecordEnd();
  // The end may come inside a wait of the pane's: the report follows once that is over,
  // unless a later run has begun meanwhile (the earlier one was reported then).
  QMetaObject::invokeMethod(
      this,
      [this, run = run_] {
        if (run == run_)
          ReportEnd(false);
      },
      Qt::QueuedConnection);
}

void CRedirect::RecordEnd() {
  if (childStatus_ >= 0 || !process_)
    return;
  // QProcess gives the signal's number as the exit code of a child a signal ended.
  const int code = process_->exitCode();
  childStatus_ = process_->exitStatus() == QProcess::CrashExit ? 128 + code : code;
  exitCode_ = endedByEditor_ ? kEndedByEditorExitCode : childStatus_;
}

void CRedirect::ReportEnd(bool postOnly) {
  if (!running_)
    return;
  running_ = false;
  // Copies: a receiver may delete the view, and this runner with it.
  const RedirectStart start = start_;
  const int exitCode = exitCode_;
  if (start.generationPane)
    start.generationPane->EndOfRun(exitCode);
  const auto deliver = [postOnly](QObject* receiver, RegisteredMessage message, RegisteredPayload payload) {
    if (postOnly)
      PostRegisteredMessage(receiver, message, std::move(payload));
    else
      SendRegisteredMessage(receiver, message, std::move(payload));
  };
  if (start.afterMessage && start.afterWindow)
    deliver(start.afterWindow, *start.afterMessage, {start.afterText, {}});
  if (start.mainWindow)
    deliver(start.mainWindow, RegisteredMessage::DoAfterGenerationTerminate, {});
}

} // namespace zop
