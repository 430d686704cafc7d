// The generation pane: hosts the generation output view on black and holds the running
// zopGen, which it cancels (SIGUSR1, then up to 500 ms) and, when the window closes,
// ends (SIGKILL after the cancel, then up to 5000 ms). Everything here runs on the
// user-interface thread.
#pragma once

#include "editor/shell/GenerationProcess.h"
#include "editor/shell/MyPane.h"

#include <QPointer>

#include <memory>
#include <string>

class QProcess;

namespace zop {

// What ending a run did.
struct GenerationEnd {
  bool cancelSent = false; // SIGUSR1 went to a running child
  bool killed = false;     // it still ran afterwards and got SIGKILL
  bool ended = false;      // no child runs any more
};

class CPaneGeneration : public CMyPane {
  Q_OBJECT
public:
  static constexpr int kId = 32406;
  static constexpr int kIconId = 122;
  static constexpr int kCancelWaitMs = 500;
  static constexpr int kKillWaitMs = 5000;

  explicit CPaneGeneration(QWidget* parent = nullptr);
  ~CPaneGeneration() override;

  bool IsGenerationPane() const override { return true; }

  // The output view of a run of scriptPath: the pane takes it and shows it filling its
  // client; the caption shows the script's file name. A view hosted before goes.
  void HostGenerationView(QWidget* view, const std::u16string& scriptPath);
  // The hosted view goes, the caption file name, the process and the script are cleared.
  void ClearGeneration();
  QWidget* HostedView() const { return m_hWndHosted.data(); }
  const std::u16string& ScriptPath() const { return m_strScriptPath; }

  // The running zopGen, set by the launch; null (or nullptr) when the run is over.
  void SetProcess(QProcess* process);
  void SetProcess(std::unique_ptr<GenerationProcess> process);
  GenerationProcess* Process() const { return m_hProcess.get(); }
  // The run's output has ended: the process is cleared and its exit code kept.
  void EndOfRun(int exitCode);
  // The exit code kept for the last run that ended; -1 before any.
  int LastExitCode() const { return m_nLastExitCode; }

  // SIGUSR1 to the child while it runs, then up to 500 ms for it to end; nothing for a
  // child that has ended or when there is none. The caller records the exit code.
  void PostCancelGeneration();
  // For the window's or the project's close: the cancel, then SIGKILL when the child
  // still runs and up to 5000 ms for it to end. A second call finds no running child.
  GenerationEnd EndGeneration();

private:
  void DeleteHostedView();

  QPointer<QWidget> m_hWndHosted;
  std::unique_ptr<GenerationProcess> m_hProcess;
  std::u16string m_strScriptPath;
  int m_nLastExitCode = -1;
};

} // namespace zop
