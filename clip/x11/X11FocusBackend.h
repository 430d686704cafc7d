// Focus tracking on X11, on a connection of the worker's own: the focused window
// (XGetInputFocus) mapped to its top-level window (the child of the root), zopClip's own
// windows (those carrying this process's _NET_WM_PID) skipped. The target is the last
// other program's window.
#pragma once

#include "clip/FocusWorker.h"
#include "clip/x11/X11Connection.h"
#include "clip/x11/X11KeySender.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace zop {

class X11FocusBackend final : public FocusBackend {
public:
  X11FocusBackend();
  ~X11FocusBackend() override;

  bool Open() override;
  void ReadFocus() override;
  void SaveTarget() override;
  // XSetInputFocus on the target, after _NET_ACTIVE_WINDOW when the window manager has it.
  void SetFocusToTarget() override;
  // Ctrl+V; the pasted text is not selected afterwards (another program's selection is
  // out of reach on X11).
  void PasteIntoTarget() override;
  std::uint64_t LastForeignWindow() const override { return published_.load(); }

private:
  using XWindow = unsigned long;
  struct Focus {
    XWindow topLevel = 0; // the child of the root
    XWindow focused = 0;  // the window XGetInputFocus named, at or below topLevel
  };

  bool CarriesOwnPid(XWindow window) const;
  bool HasProperty(XWindow window, unsigned long atom) const;
  bool IsShown(XWindow window) const; // mapped, and its ancestors too
  bool WindowManagerSupports(unsigned long atom) const;
  // The window the window manager manages (WM_STATE) at or above focused, else topLevel.
  XWindow ManagedWindow(const Focus& focus) const;

  X11Connection connection_;
  std::unique_ptr<X11KeySender> keys_;
  XWindow root_ = 0;
  unsigned long netWmPid_ = 0;
  unsigned long netActiveWindow_ = 0;
  unsigned long netSupported_ = 0;
  unsigned long wmState_ = 0;
  unsigned long pid_ = 0;

  XWindow lastFocused_ = 0;
  Focus current_;
  Focus target_;
  std::atomic<std::uint64_t> published_{0};
};

} // namespace zop
