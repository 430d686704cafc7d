// zopClip's application object: the single instance, the text-file policy, the look,
// the frame and the hand-off, and the restart that starts zopClip anew.
#pragma once

#include "clip/MacroHandOff.h"
#include "foundation/MessageSink.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QRect;

namespace zop::clip {

class CMainFrame;
class CSingleInstance;

// The argument a restarted instance gets: it waits for the old one's lock.
constexpr char16_t kRestartedArgument[] = u"--restarted";
constexpr int kRestartedLockWaitMs = 5000;

// Starts a program detached (its own session, no terminal); false when it did not start.
using ProgramStarter = std::function<bool(const std::u16string& program, const std::vector<std::u16string>& arguments)>;

// What start-up is given. An empty or null field takes the real one.
struct ClipAppSetup {
  std::vector<std::u16string> arguments; // without the program name
  std::u16string programFile;            // zopClip itself, started again on a restart
  std::u16string programFolder;          // where zopClip.txt and zopClip.cfg are; empty: programFile's
  std::u16string lockFolder;             // empty: $XDG_RUNTIME_DIR
  std::unique_ptr<MessageSink> sink;     // null: zopClip's boxes
  MacroHandOffFactory makeHandOff;       // empty: a hand-off that does nothing
  std::function<QRect()> desktop;        // empty: the screen's available geometry
  ProgramStarter startProgram;           // empty: the platform's child start, not waited for
  std::function<void(int)> quit;         // ends the event loop with a code; empty: the application's
  bool startPlacementTimer = true;
  bool watchSleep = true;
};

class CzopClipApp : public QObject, public RestartHook {
  Q_OBJECT
public:
  explicit CzopClipApp(ClipAppSetup setup);
  ~CzopClipApp() override;

  // The start; false ends zopClip at once with ExitCode() (a second instance, a missing
  // macro list, an unreadable configuration).
  bool InitInstance();
  int ExitCode() const { return m_exitCode; }
  // The end: the hand-off stops.
  void ExitInstance();

  // Saves zopClip.cfg, gives up the lock, starts zopClip again with the restart
  // argument and quits with -1. Only the first call acts.
  void RestartProgram() override;

  bool IsRestarted() const;
  CMainFrame* MainFrame() const { return m_frame.get(); }
  MessageSink& Sink() { return *m_sink; }
  CSingleInstance& Instance() { return *m_instance; }
  MacroHandOff& HandOff() { return *m_handOff; }
  bool RestartRequested() const { return m_restarting; }

private:
  void Quit(int code);
  ClipAppSetup m_setup;
  std::unique_ptr<MessageSink> m_sink;
  std::unique_ptr<CSingleInstance> m_instance;
  std::unique_ptr<MacroHandOff> m_handOff;
  std::unique_ptr<CMainFrame> m_frame;
  int m_exitCode = 0;
  bool m_restarting = false;
  bool m_stopped = false;
};

} // namespace zop::clip
