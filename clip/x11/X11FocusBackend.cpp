/*
 * Follows which foreign window has the X11 input focus, and later gives the focus back to it and
 * pastes there. Open must succeed first, as it sets up the connection, atoms and key sender the
 * other methods use. ReadFocus keeps the last foreign window in current_, SaveTarget copies it to
 * target_, and SetFocusToTarget and PasteIntoTarget work on that copy, so later focus changes do
 * not move the target.
 */
#include "clip/x11/X11FocusBackend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

namespace zop {
namespace {

// Deeper than any real window tree: the walk to the root ends even in a broken one.
constexpr int kMaxDepth = 64;
// _NET_ACTIVE_WINDOW's source: a pager or task list, which window managers obey.
constexpr long kActivatedByPager = 2;

} // namespace

X11FocusBackend::X11FocusBackend() : pid_(static_cast<unsigned long>(::getpid())) {}

X11FocusBackend::~X11FocusBackend() = default;

bool X11FocusBackend::Open() {
  connection_ = X11Connection::Open();
  if (!connection_)
    return false;
  Display* display = connection_.Display();
  root_ = DefaultRootWindow(display);
  netWmPid_ = XInternAtom(display, "_NET_WM_PID", False);
  netActiveWindow_ = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  netSupported_ = XInternAtom(display, "_NET_SUPPORTED", False);
  wmState_ = XInternAtom(display, "WM_STATE", False);
  keys_ = std::make_unique<X11KeySender>(display);
  return true;
}

bool X11FocusBackend::CarriesOwnPid(XWindow window) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(connection_.Display(), window, netWmPid_, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) != Success)
    return false;
  // Format 32 comes as an array of long.
  const bool own = data && format == 32 && count == 1 && *reinterpret_cast<unsigned long*>(data) == pid_;
  if (data)
    XFree(data);
  return own;
}

bool X11FocusBackend::HasProperty(XWindow window, unsigned long atom) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A length of 0 fetches no value, just the type, which is None when the window lacks the
  // property.
  const bool read = XGetWindowProperty(connection_.Display(), window, atom, 0, 0, False, AnyPropertyType, &type,
                                       &format, &count, &after, &data) == Success;
  if (data)
    XFree(data);
  return read && type != None;
}

// IsViewable means that the window and its ancestors are mapped; X refuses the focus to a window
// that is not.
bool X11FocusBackend::IsShown(XWindow window) const {
  XWindowAttributes attributes;
  return window != 0 && XGetWindowAttributes(connection_.Display(), window, &attributes) &&
         attributes.map_state == IsViewable;
}

bool X11FocusBackend::WindowManagerSupports(unsigned long atom) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(connection_.Display(), root_, netSupported_, 0, 4096, False, XA_ATOM, &type, &format,
                         &count, &after, &data) != Success)
    return false;
  bool found = false;
  if (data && format == 32) {
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count && !found; ++i)
      found = atoms[i] == atom;
  }
  if (data)
    XFree(data);
  return found;
}

// Under a reparenting window manager the child of the root is the frame, while the program's own
// window inside it bears WM_STATE, and an activation request has to name that one. With field E in
// window C in frame F, the walk passes E and returns C; if none has the property, it gives F.
X11FocusBackend::XWindow X11FocusBackend::ManagedWindow(const Focus& focus) const {
  XWindow window = focus.focused;
  for (int depth = 0; depth < kMaxDepth && window != 0; ++depth) {
    if (HasProperty(window, wmState_))
      return window;
    if (window == focus.topLevel)
      break;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(connection_.Display(), window, &root, &parent, &children, &count))
      break;
    if (children)
      XFree(children);
    window = parent;
  }
  return focus.topLevel;
}

void X11FocusBackend::ReadFocus() {
  Display* display = connection_.Display();
  Window focused = None;
  int revert = 0;
  XGetInputFocus(display, &focused, &revert);
  if (focused == None || focused == PointerRoot || focused == root_ || focused == lastFocused_)
    return;
  // Set before the walk, so that zopClip's own window counts as a change too and a return to the
  // earlier foreign window is read anew.
  lastFocused_ = focused;
  // Up to the child of the root; a window on the way with this process's pid is zopClip's.
  Window window = focused;
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    if (CarriesOwnPid(window))
      return;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
      return; // gone meanwhile
    if (children)
      XFree(children);
    // With E in C in F, the parent of F is the root and current_ becomes {F, E}. The returns above
    // leave the previous foreign window in current_.
    if (parent == root || parent == None) {
      current_ = {window, focused};
      published_.store(window);
      return;
    }
    window = parent;
  }
}

void X11FocusBackend::SaveTarget() { target_ = current_; }

void X11FocusBackend::SetFocusToTarget() {
  if (target_.topLevel == 0)
    return;
  Display* display = connection_.Display();
  if (WindowManagerSupports(netActiveWindow_)) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = ManagedWindow(target_);
    event.xclient.message_type = netActiveWindow_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = kActivatedByPager;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  }
  // The message above only asks for the top-level window; this puts the focus back on the inner
  // one, or on the top-level window when the inner one is gone or hidden.
  const XWindow window = IsShown(target_.focused) ? target_.focused : target_.topLevel;
  if (IsShown(window))
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
  // Waits until the server has handled the focus request, so that keys sent next come after it.
  XSync(display, False);
}

void X11FocusBackend::PasteIntoTarget() {
  if (target_.topLevel == 0)
    return;
  // The call names no window: the paste goes where the focus is, so SetFocusToTarget has to run
  // first.
  keys_->SendControlKey(ControlKey::Paste);
  XSync(connection_.Display(), False);
}

} // namespace zop
