// The texts the macro hand-off shows, as zopClip has always worded them.
#pragma once

#include <string_view>

namespace zop::handoff_text {

inline constexpr std::u16string_view kWaylandSession =
    u"zopClip cannot follow other programs in a Wayland session. Please use an X11 session.";
inline constexpr std::u16string_view kRestart = u"Because of internal problems zopClip becomes restarted!";
inline constexpr std::u16string_view kSaveRectangleTimedOut = u"Failure SetWaitEvent: eventUIAElementSaveRectangle";
inline constexpr std::u16string_view kFocusBeforeCopyTimedOut = u"Failure SetWaitEvent: eventUIAElementSetFocus 1";
inline constexpr std::u16string_view kFocusBeforeRunTimedOut = u"Failure SetWaitEvent: eventUIAElementSetFocus 2";
// After the run, and again before the paste: the same text for both.
inline constexpr std::u16string_view kFocusAfterRunTimedOut = u"Failure SetWaitEvent: eventUIAElementSetFocus 3";
inline constexpr std::u16string_view kPasteTimedOut = u"Failure SetWaitEvent: eventUIAElementSetFocus";
inline constexpr std::u16string_view kGeneratorNotFound =
    u"zopGen.exe not found. Check System variable ZOP_ZOPGEN_EXE. ";
inline constexpr std::u16string_view kInstallFolderMissing = u"Check System variable ZOP_INSTALL_DIR. ";
// Followed by the command line, "\nMessage=", the system's text and "\n\n".
inline constexpr std::u16string_view kStartFailedHead = u"::executeCommandLine() failed at CreateProcess()\nCommand=";

} // namespace zop::handoff_text
