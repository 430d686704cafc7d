// Ctrl+letter through the XTest extension: Control_L down, the letter down and up,
// Control_L up, keycodes from the display's keymap, then flushed.
#pragma once

#include "clip/KeySender.h"
#include "clip/x11/X11Connection.h"

struct _XDisplay;

namespace zop {

class X11KeySender final : public KeySender {
public:
  // On a connection of its own to $DISPLAY.
  X11KeySender();
  // On display, which stays the caller's and is used on the caller's thread only.
  explicit X11KeySender(_XDisplay* display);

  bool SendControlKey(ControlKey key) override;

private:
  X11Connection own_;
  _XDisplay* display_ = nullptr;
  bool hasXTest_ = false;
};

} // namespace zop
