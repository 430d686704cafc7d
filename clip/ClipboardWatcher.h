// Waits for the system clipboard to change after the copy keys.
#pragma once

#include "foundation/Clock.h"

#include <chrono>

namespace zop {

class ClipboardWatcher {
public:
  virtual ~ClipboardWatcher() = default;
  // True when the clipboard changed within the watcher's time limit.
  virtual bool WaitForClipboardUpdate() = 0;
};

// QClipboard::dataChanged (on X11 through XFixes), waited for in a nested event loop with
// a deadline of the clock's steady time.
class QtClipboardWatcher final : public ClipboardWatcher {
public:
  static constexpr std::chrono::milliseconds kTimeLimit{2000};

  // The system's clock when clock is null.
  explicit QtClipboardWatcher(const Clock* clock = nullptr, std::chrono::milliseconds limit = kTimeLimit)
      : clock_(clock ? *clock : systemClock_), limit_(limit) {}
  bool WaitForClipboardUpdate() override;

private:
  SystemClock systemClock_;
  const Clock& clock_;
  std::chrono::milliseconds limit_;
};

} // namespace zop
