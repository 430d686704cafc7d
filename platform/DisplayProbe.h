// Whether a display server listens where its clients would connect: a connection is
// opened and closed again, nothing is said over it.
#pragma once

#include <string>

namespace zop {

struct DisplayReach {
  bool known = true;     // false when the display name has a form not looked into
  bool reached = false;
  std::u16string place;  // the socket path, or "host port n"
  std::u16string reason; // the system's reason when not reached
};

// An X display "[protocol/][host]:number[.screen]": a local one at the socket
// /tmp/.X11-unix/X<number> (or its abstract twin), another host at TCP port 6000 + number.
DisplayReach ProbeX11Display(const std::u16string& display);
// A Wayland display: an absolute socket path, or a name in the runtime folder.
DisplayReach ProbeWaylandDisplay(const std::u16string& display, const std::u16string& runtimeFolder);

} // namespace zop
