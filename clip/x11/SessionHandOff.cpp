/*
 * Picks the parts of the hand-off for the session zopClip runs in and builds the hand-off from
 * them. Tracker and key sender are chosen together, since keys are of use only where the focus can
 * be followed; the clipboard watcher, the macro runner and the developer dialog are the same in
 * both cases.
 */
#include "clip/x11/SessionHandOff.h"

#include "clip/DialogUIATree.h"
#include "clip/FocusWorker.h"
#include "clip/x11/X11FocusBackend.h"
#include "clip/x11/X11KeySender.h"
#include "platform/Process.h"

#include <QGuiApplication>

namespace zop {
namespace {

// Keys for a session whose tracker follows nothing: never sent.
class NoKeys final : public KeySender {
public:
  bool SendControlKey(ControlKey) override { return false; }
};

} // namespace

FocusTracking ChooseFocusTracking(std::u16string_view platformName, std::u16string_view sessionType) {
  // Both tests are needed: in a Wayland session a program can still run on xcb through XWayland.
  // An empty session type on xcb counts as X11.
  return platformName == u"xcb" && sessionType != u"wayland" ? FocusTracking::X11 : FocusTracking::None;
}

HandOffParts MakeSessionHandOffParts() {
  std::u16string sessionType;
  FindEnvironmentVariable(u"XDG_SESSION_TYPE", sessionType);
  HandOffParts parts;
  if (ChooseFocusTracking(QGuiApplication::platformName().toStdU16String(), sessionType) == FocusTracking::X11) {
    parts.tracker = std::make_unique<FocusWorker>(std::make_unique<X11FocusBackend>());
    parts.keys = std::make_unique<X11KeySender>();
  } else {
    parts.tracker = std::make_unique<NullFocusTracker>();
    parts.keys = std::make_unique<NoKeys>();
  }
  parts.clipboard = std::make_unique<QtClipboardWatcher>();
  parts.runner = std::make_unique<ChildProcessMacroRunner>();
  parts.developerDialog = RunDeveloperDialogModally;
  return parts;
}

std::unique_ptr<MacroHandOff> MakeSessionHandOff(const HandOffServices& services) {
  return std::make_unique<ClipMacroHandOff>(MakeSessionHandOffParts(), services);
}

} // namespace zop
