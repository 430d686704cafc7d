#include "clip/ZopClipApp.h"

#include "clip/ClipMessageSink.h"
#include "clip/ClipPaths.h"
#include "clip/ClipVM2008.h"
#include "clip/MainFrame.h"
#include "clip/SingleInstance.h"
#include "foundation/TextFileSettings.h"
#include "platform/ChildProcess.h"

#include <QApplication>
#include <QRect>
#include <QTimer>

#include <algorithm>

namespace zop::clip {

namespace {

class NoHandOff final : public MacroHandOff {
public:
  void Start() override {}
  void Stop() override {}
  HandOffResult ApplyMacro(const std::u16string&) override { return HandOffResult::Done; }
  void RunDeveloperDialog() override {}
  void RestartSelf(const std::u16string&) override {}
};

bool StartDetached(const std::u16string& program, const std::vector<std::u16string>& arguments) {
  ChildProgram child;
  child.path = program;
  child.arguments = arguments;
  const ChildStart started = StartChildProcess(child);
  if (started.pid < 0)
    return false;
  KeepChildProcess(started.pid); // reaped if it ever ends before this instance does
  return true;
}

} // namespace

CzopClipApp::CzopClipApp(ClipAppSetup setup) : m_setup(std::move(setup)) {
  m_sink = std::move(m_setup.sink);
  if (!m_sink)
    m_sink = std::make_unique<CClipMessageSink>();
  if (!m_setup.startProgram)
    m_setup.startProgram = StartDetached;
  if (m_setup.programFolder.empty())
    m_setup.programFolder = GetFolderOfPath(m_setup.programFile);
  m_instance = std::make_unique<CSingleInstance>(m_setup.lockFolder);
}

CzopClipApp::~CzopClipApp() { ExitInstance(); }

bool CzopClipApp::IsRestarted() const {
  return std::find(m_setup.arguments.begin(), m_setup.arguments.end(), kRestartedArgument) !=
         m_setup.arguments.end();
}

bool CzopClipApp::InitInstance() {
  m_exitCode = 0;
  // A second instance ends silently; a restarted one first lets the old one go.
  if (!m_instance->Acquire(IsRestarted() ? kRestartedLockWaitMs : 0))
    return false;

  // The frame is a tool window, which Qt does not count: closing a box while the frame is
  // hidden (during a palette action) would otherwise end zopClip. Closing the frame does.
  QApplication::setQuitOnLastWindowClosed(false);
  TextFileSettings settings;
  settings.policy = TextFilePolicy::Clip;
  InstallTextFileSettings(std::move(settings));
  QApplication::setStyle(new CVM2008);

  FrameSetup frameSetup;
  frameSetup.programFolder = m_setup.programFolder;
  frameSetup.messages = m_sink.get();
  frameSetup.desktop = m_setup.desktop;
  frameSetup.watchSleep = m_setup.watchSleep;
  m_frame = std::make_unique<CMainFrame>(std::move(frameSetup));
  if (m_frame->Create() != FrameCreateResult::Created) {
    m_frame.reset();
    return false;
  }

  const HandOffServices services{*m_sink, *this};
  if (m_setup.makeHandOff)
    m_handOff = m_setup.makeHandOff(services);
  if (!m_handOff)
    m_handOff = std::make_unique<NoHandOff>();
  m_frame->SetHandOff(m_handOff.get());
  connect(m_frame.get(), &CMainFrame::closed, this, [this] {
    ExitInstance();
    Quit(0);
  });

  m_frame->ShowAtStart();
  if (m_setup.startPlacementTimer)
    m_frame->StartPlacementTimer();
  // Once the frame is up: a notice the hand-off shows at its start waits for the event
  // loop instead of holding up the start.
  QTimer::singleShot(0, this, [this] {
    if (m_handOff && !m_stopped)
      m_handOff->Start();
  });
  return true;
}

void CzopClipApp::ExitInstance() {
  if (m_stopped || !m_handOff)
    return;
  m_stopped = true;
  m_handOff->Stop();
}

void CzopClipApp::RestartProgram() {
  if (m_restarting)
    return;
  m_restarting = true;
  if (m_frame)
    m_frame->SavePaletteConfig();
  m_instance->Release();
  m_setup.startProgram(m_setup.programFile, {std::u16string(kRestartedArgument)});
  Quit(-1);
}

void CzopClipApp::Quit(int code) {
  // An application quit ends every event loop started after it as well, so tests take
  // the call.
  if (m_setup.quit)
    m_setup.quit(code);
  else
    QCoreApplication::exit(code);
}

} // namespace zop::clip
