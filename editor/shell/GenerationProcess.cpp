#include "editor/shell/GenerationProcess.h"

#include <csignal>
#include <sys/types.h>

namespace zop {

bool CQtGenerationProcess::IsRunning() const { return process_ && process_->state() == QProcess::Running; }

void CQtGenerationProcess::SendCancel() {
  if (IsRunning())
    ::kill(static_cast<pid_t>(process_->processId()), SIGUSR1);
}

bool CQtGenerationProcess::WaitForFinished(int milliseconds) {
  if (!IsRunning())
    return true;
  return process_->waitForFinished(milliseconds) || !IsRunning();
}

void CQtGenerationProcess::Kill() {
  if (IsRunning())
    process_->kill();
}

} // namespace zop
