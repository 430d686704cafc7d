#include "clip/x11/X11KeySender.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace zop {
namespace {

bool HasXTest(Display* display) {
  int event = 0, error = 0, major = 0, minor = 0;
  return display && XTestQueryExtension(display, &event, &error, &major, &minor);
}

KeySym LetterOf(ControlKey key) {
  switch (key) {
  case ControlKey::Copy:
    return XK_c;
  case ControlKey::SelectAll:
    return XK_a;
  case ControlKey::Paste:
    return XK_v;
  }
  return NoSymbol;
}

} // namespace

X11KeySender::X11KeySender() : own_(X11Connection::Open()), display_(own_.Display()), hasXTest_(HasXTest(display_)) {}

X11KeySender::X11KeySender(_XDisplay* display) : display_(display), hasXTest_(HasXTest(display)) {}

bool X11KeySender::SendControlKey(ControlKey key) {
  if (!hasXTest_)
    return false;
  const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
  const KeyCode letter = XKeysymToKeycode(display_, LetterOf(key));
  if (control == 0 || letter == 0)
    return false;
  XTestFakeKeyEvent(display_, control, True, CurrentTime);
  XTestFakeKeyEvent(display_, letter, True, CurrentTime);
  XTestFakeKeyEvent(display_, letter, False, CurrentTime);
  const bool last = XTestFakeKeyEvent(display_, control, False, CurrentTime) != 0;
  XFlush(display_);
  return last;
}

} // namespace zop
