// The hand-off zopClip runs with: on the xcb platform in an X11 session the X11 focus
// tracker and XTest keys; under Wayland, or on any other platform, a tracker that says
// it cannot follow other programs.
#pragma once

#include "clip/ClipMacroHandOff.h"
#include "clip/MacroHandOff.h"

#include <memory>
#include <string_view>

namespace zop {

enum class FocusTracking { X11, None };

// platformName as QGuiApplication gives it, sessionType as XDG_SESSION_TYPE holds it.
FocusTracking ChooseFocusTracking(std::u16string_view platformName, std::u16string_view sessionType);

// This process's parts: the choice for its platform and session, the clipboard through
// Qt, zopGen as a child process, the developer dialog, the system's clock.
HandOffParts MakeSessionHandOffParts();

// A MacroHandOffFactory.
std::unique_ptr<MacroHandOff> MakeSessionHandOff(const HandOffServices& services);

} // namespace zop
