// An Xlib connection of its own to $DISPLAY, closed when it goes. Xlib's protocol errors
// (a window that has gone meanwhile) are ignored instead of ending the process.
#pragma once

#include <memory>

struct _XDisplay;

namespace zop {

class X11Connection {
public:
  X11Connection() = default;
  // Not open when there is no display.
  static X11Connection Open();

  _XDisplay* Display() const { return display_.get(); }
  explicit operator bool() const { return display_ != nullptr; }

private:
  struct Closer {
    void operator()(_XDisplay* display) const;
  };
  std::unique_ptr<_XDisplay, Closer> display_;
};

} // namespace zop
