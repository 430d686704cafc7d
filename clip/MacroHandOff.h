// What a palette button hands its macro to, and how a restart reaches the application.
// The palette and the frame call MacroHandOff; the application implements RestartHook.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zop {

class MessageSink;

// The application's part of a restart: saves zopClip.cfg, gives up the single-instance
// lock, starts zopClip again detached and quits this instance.
class RestartHook {
public:
  virtual ~RestartHook() = default;
  virtual void RestartProgram() = 0;
};

enum class HandOffResult {
  Done,        // the action ended, also when nothing was run or pasted
  NotAnswered, // a request to the focus tracker timed out: zopClip must restart
};

class MacroHandOff {
public:
  virtual ~MacroHandOff() = default;

  // Once, when the frame is first shown (focus tracking starts, start-up notices).
  virtual void Start() = 0;
  // Before the frame goes: tracking stops.
  virtual void Stop() = 0;

  // A left-button release on a palette button that holds macroPath (never empty; the
  // path as zopClip.txt gives it, relative to the installation folder). The frame is
  // hidden meanwhile and toggled and shown again afterwards by the palette.
  virtual HandOffResult ApplyMacro(const std::u16string& macroPath) = 0;
  // The same release with Ctrl held: the developer dialog, modal, instead of the run.
  virtual void RunDeveloperDialog() = 0;

  // Shows text, stops the focus tracker within its time limit, then calls the restart
  // hook. The palette calls it after NotAnswered, the frame on resume from suspend.
  virtual void RestartSelf(const std::u16string& text) = 0;
};

// What the application gives the hand-off it makes.
struct HandOffServices {
  MessageSink& messages; // zopClip's boxes (OK, title "zopClip")
  RestartHook& restart;
};

using MacroHandOffFactory = std::function<std::unique_ptr<MacroHandOff>(const HandOffServices&)>;

} // namespace zop
