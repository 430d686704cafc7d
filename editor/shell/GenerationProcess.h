// The running zopGen as the generation pane cancels and ends it. The cancel request is
// SendCancelRequest (platform/Process.h); nothing is signalled unless the process still
// runs as a child of ours, so that a reaped process id never reaches an unrelated process.
#pragma once

#include <QPointer>
#include <QProcess>

namespace zop {

class GenerationProcess {
public:
  virtual ~GenerationProcess() = default;
  virtual bool IsRunning() const = 0;
  // The cancel request.
  virtual void SendCancel() = 0;
  // True when the process has ended within the time.
  virtual bool WaitForFinished(int milliseconds) = 0;
  // SIGKILL.
  virtual void Kill() = 0;
};

// A child started through QProcess, which stays the owner.
class CQtGenerationProcess final : public GenerationProcess {
public:
  explicit CQtGenerationProcess(QProcess* process) : process_(process) {}

  bool IsRunning() const override;
  void SendCancel() override;
  bool WaitForFinished(int milliseconds) override;
  void Kill() override;

private:
  QPointer<QProcess> process_;
};

} // namespace zop
