// The generation output view as the launch uses it (the projects layer makes it): its
// window for the generation pane and the runner of its child, CRedirect.
#pragma once

#include "editor/shell/GenerationProcess.h"
#include "editor/shell/RegisteredMessages.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace zop {

class CPaneGeneration;

// What the runner is started with.
struct RedirectStart {
  std::u16string commandLine; // split by the Windows rules; the first item is the program
  // Sent to afterWindow with afterText when the run's output has ended, if the window
  // still exists.
  std::u16string afterText;
  std::optional<RegisteredMessage> afterMessage;
  QPointer<QObject> afterWindow;
  QPointer<QObject> mainWindow;            // gets "m_msgDoAfterGenerationTerminate"
  QPointer<CPaneGeneration> generationPane; // its process is cleared at the end
};

class GenerationOutputView {
public:
  virtual ~GenerationOutputView() = default;
  virtual QWidget* Widget() = 0;
  // Starts the child; false after the view shows why.
  virtual bool OpenRedirect(const RedirectStart& start) = 0;
  // Forgets a previous run; harmless when nothing runs.
  virtual void CloseRedirect() = 0;
  // The running child for the generation pane; null when none runs.
  virtual std::unique_ptr<GenerationProcess> RedirectProcess() = 0;
};

} // namespace zop
