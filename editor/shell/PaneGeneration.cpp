#include "editor/shell/PaneGeneration.h"

#include "editor/shell/PathUtilities.h"

#include <QVBoxLayout>

namespace zop {

CPaneGeneration::CPaneGeneration(QWidget* parent) : CMyPane(kId, u"Generation", parent) {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("generationClient"));
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window, Qt::black);
  client->setPalette(palette);
  client->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setWidget(client);
}

// The hosted view goes while the pane is whole: a view that still runs a child reports
// the run's end to the pane.
CPaneGeneration::~CPaneGeneration() { DeleteHostedView(); }

void CPaneGeneration::DeleteHostedView() {
  delete m_hWndHosted.data();
  m_hWndHosted = nullptr;
}

void CPaneGeneration::HostGenerationView(QWidget* view, const std::u16string& scriptPath) {
  DeleteHostedView();
  m_strScriptPath = scriptPath;
  if (view) {
    widget()->layout()->addWidget(view);
    view->show();
    m_hWndHosted = view;
  }
  SetCaptionFileName(GetFileNamePart(scriptPath));
}

void CPaneGeneration::ClearGeneration() {
  DeleteHostedView();
  SetCaptionFileName(u"");
  m_hProcess.reset();
  m_strScriptPath.clear();
}

void CPaneGeneration::SetProcess(QProcess* process) {
  m_hProcess = process ? std::make_unique<CQtGenerationProcess>(process) : nullptr;
}

void CPaneGeneration::SetProcess(std::unique_ptr<GenerationProcess> process) { m_hProcess = std::move(process); }

void CPaneGeneration::EndOfRun(int exitCode) {
  m_hProcess.reset();
  m_nLastExitCode = exitCode;
}

void CPaneGeneration::PostCancelGeneration() {
  if (!m_hProcess || !m_hProcess->IsRunning())
    return;
  m_hProcess->SendCancel();
  m_hProcess->WaitForFinished(kCancelWaitMs);
}

GenerationEnd CPaneGeneration::EndGeneration() {
  GenerationEnd end;
  if (!m_hProcess || !m_hProcess->IsRunning()) {
    end.ended = true;
    return end;
  }
  end.cancelSent = true;
  PostCancelGeneration();
  if (m_hProcess->IsRunning()) {
    end.killed = true;
    m_hProcess->Kill();
    m_hProcess->WaitForFinished(kKillWaitMs);
  }
  end.ended = !m_hProcess->IsRunning();
  return end;
}

} // namespace zop
