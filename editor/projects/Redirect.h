// The runner of a generation output view's child: zopGen started directly (the command
// line split by the Windows rules) with its standard input and output piped and its
// standard error forwarded, everything on the user-interface thread. Each chunk of output
// goes to the view; at the end the pane's process is cleared with the run's exit code,
// the after-message goes to its window and "m_msgDoAfterGenerationTerminate" to the main
// window, once per run.
#pragma once

#include "editor/shell/GenerationOutput.h"

#include <QObject>
#include <QProcess>

#include <memory>
#include <string>

namespace zop {

// What the runner writes its child's output into (the generation output view).
class RedirectOutput {
public:
  virtual ~RedirectOutput() = default;
  virtual void ClearOutput() = 0;
  // A chunk as read; a text of zopEdit's own; the rest of an incomplete last chunk.
  virtual void AppendOutput(const QByteArray& bytes) = 0;
  virtual void AppendText(const std::u16string& text) = 0;
  virtual void FlushOutput() = 0;
};

// The exit code kept for a run zopEdit ended, whatever the child did.
inline constexpr int kEndedByEditorExitCode = 7;
inline constexpr int kKillWaitMs = 5000;

class CRedirect final : public QObject {
  Q_OBJECT
public:
  explicit CRedirect(RedirectOutput& view);
  // A child that still runs is killed and waited for up to 5000 ms; its end is reported.
  ~CRedirect() override;

  // Clears the view and starts the child; false after the view shows
  // "Redirect console error: <errno in hex>\r\n".
  bool Open(const RedirectStart& start);
  // Forgets the previous run; one that still runs is ended as by destruction.
  void Close();

  bool IsRunning() const;
  // The cancel request and SIGKILL; either makes the run's exit code 7.
  void Cancel();
  void Kill();
  bool WaitForFinished(int milliseconds);
  // The pane's handle of this child; null when none runs.
  std::unique_ptr<GenerationProcess> MakeProcessHandle();

  QProcess* Process() const { return process_.get(); }
  // How the child ended: its exit code, or 128 + n after signal n; -1 while it runs.
  int ChildStatus() const { return childStatus_; }
  // The exit code kept for the run; -1 while it runs.
  int ExitCode() const { return exitCode_; }

private:
  void OnOutput();
  void OnFinished();
  void RecordEnd();
  // postOnly: from the destructor, where nothing may call back into the view.
  void ReportEnd(bool postOnly);
  void EndRunningChild();
  // The child ended by the editor: killed when it still runs, its end reported once.
  void EndRun(bool viewGoes);

  RedirectOutput& view_;
  std::unique_ptr<QProcess> process_;
  RedirectStart start_;
  unsigned run_ = 0;     // counts the starts
  bool running_ = false; // started, end not yet reported
  bool endedByEditor_ = false;
  int childStatus_ = -1;
  int exitCode_ = -1;
};

} // namespace zop
