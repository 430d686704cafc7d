#include "editor/shell/GenerationProcess.h"

#include "platform/Process.h"

namespace zop {

bool CQtGenerationProcess::IsRunning() const { return process_ && process_->state() == QProcess::Running; }

void CQtGenerationProcess::SendCancel() {
  if (IsRunning())
    SendCancelRequest(static_cast<int>(process_->processId()));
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
