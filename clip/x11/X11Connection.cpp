#include "clip/x11/X11Connection.h"

#include <X11/Xlib.h>

#include <mutex>

namespace zop {
namespace {

int IgnoreError(Display*, XErrorEvent*) { return 0; }

} // namespace

X11Connection X11Connection::Open() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The tracker's worker and the user-interface thread each have a connection; Xlib
    // 1.8 makes itself thread-safe at load already, older ones need this.
    XInitThreads();
    XSetErrorHandler(IgnoreError);
  });
  X11Connection connection;
  connection.display_.reset(XOpenDisplay(nullptr));
  return connection;
}

void X11Connection::Closer::operator()(_XDisplay* display) const { XCloseDisplay(display); }

} // namespace zop
