// What a palette button does with its macro: gives the focus back to the window the user
// worked in last, copies its text (Ctrl+C, or Ctrl+A then Ctrl+C), runs zopGen on the
// macro and pastes the result (Ctrl+V). It reaches other programs only through the focus
// tracker and the key sender, so that tests drive it with fakes.
#pragma once

#include "clip/ClipboardWatcher.h"
#include "clip/FocusTracker.h"
#include "clip/KeySender.h"
#include "clip/MacroHandOff.h"
#include "clip/MacroRunner.h"
#include "foundation/Clock.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace zop {

struct HandOffParts {
  std::unique_ptr<FocusTracker> tracker;
  std::unique_ptr<KeySender> keys;
  std::unique_ptr<ClipboardWatcher> clipboard;
  std::unique_ptr<MacroRunner> runner;
  // Shows the developer dialog modally.
  std::function<void()> developerDialog;
  // Times the pause between Ctrl+A and Ctrl+C; the system's clock when null.
  const Clock* clock = nullptr;
};

struct HandOffLimits {
  std::chrono::milliseconds request{2000}; // each request to the focus tracker
  std::chrono::milliseconds join{2000};    // the tracker's end on a stop
  std::chrono::milliseconds selectAllPause{200};
};

class ClipMacroHandOff final : public MacroHandOff {
public:
  ClipMacroHandOff(HandOffParts parts, const HandOffServices& services, HandOffLimits limits = {});
  ~ClipMacroHandOff() override;
  ClipMacroHandOff(const ClipMacroHandOff&) = delete;
  ClipMacroHandOff& operator=(const ClipMacroHandOff&) = delete;

  void Start() override;
  void Stop() override;
  HandOffResult ApplyMacro(const std::u16string& macroPath) override;
  void RunDeveloperDialog() override;
  void RestartSelf(const std::u16string& text) override;

private:
  // False when the generator was not started and waited for.
  bool RunMacroWithGenerator(const std::u16string& macroPath);
  bool Ask(FocusRequest request);
  void Show(std::u16string_view text);

  HandOffParts parts_;
  MessageSink& messages_;
  RestartHook& restart_;
  HandOffLimits limits_;
  SystemClock systemClock_;
  bool started_ = false;
  bool stopped_ = false;
  bool restarting_ = false;
};

} // namespace zop
