// Follows which window of another program the user worked in last, and acts on it on
// request: the hand-off's only way to reach other programs' windows.
#pragma once

#include <chrono>
#include <cstdint>

namespace zop {

enum class FocusRequest {
  SaveRectangle, // the window that had the focus last becomes the target
  SetFocus,      // the target gets the keyboard focus
  Paste,         // Ctrl+V into the target
};

class FocusTracker {
public:
  virtual ~FocusTracker() = default;

  // False in a session that gives no access to other programs' windows.
  virtual bool FollowsOtherPrograms() const = 0;
  // Starts following; once.
  virtual void Start() = 0;
  // True when the request was carried out within timeout.
  virtual bool Request(FocusRequest request, std::chrono::milliseconds timeout) = 0;
  // Ends the following, waiting at most joinLimit; true when it has ended. A worker that
  // has not ended by then is left to the end of the process.
  virtual bool Stop(std::chrono::milliseconds joinLimit) = 0;
  // The last other program's top-level window seen with the focus; 0 for none.
  virtual std::uint64_t LastForeignWindow() const = 0;
};

// For sessions where other programs cannot be followed (Wayland, or no X11 display).
class NullFocusTracker final : public FocusTracker {
public:
  bool FollowsOtherPrograms() const override { return false; }
  void Start() override {}
  bool Request(FocusRequest, std::chrono::milliseconds) override { return true; }
  bool Stop(std::chrono::milliseconds) override { return true; }
  std::uint64_t LastForeignWindow() const override { return 0; }
};

} // namespace zop
