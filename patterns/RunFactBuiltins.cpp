/*
 * Answers a script's questions about its run and exchanges text with the clipboard. A handler that
 * checks its operand count does so first, then works through the run in the call and leaves any
 * answer in result.text; false means the command failed. The duration mark lives in the generation
 * run, so each successful DURATION call changes what the next one gives. Clipboard errors come
 * back as values, which ReportClipboardError turns into messages.
 */
#include "patterns/RunFactBuiltins.h"

#include "foundation/PathUtils.h"
#include "foundation/Text16.h"
#include "patterns/BuiltinOperands.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "platform/Clipboard.h"
#include "platform/Process.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/RunFiles.h"

#include <algorithm>
#include <climits>
#include <ctime>

namespace zop {
namespace {

// False after reporting a call that has operands.
bool HasNoOperands(const BuiltinCall& call, const BuiltinResult& result) {
  if (result.arguments.empty())
    return true;
  ReportParameterCountMismatch(call.run.body, call.run.body.GetSourceLocation());
  return false;
}

// The clipboard counts two bytes per unit.
std::int64_t ClipboardByteCount(const std::u16string& text) { return 2 * static_cast<std::int64_t>(text.size()); }

// Says why the clipboard could not be used: a file's trouble with the file messages, the
// rest as a fatal error that names what is missing.
void ReportClipboardError(CRunningBody& body, const ClipboardError& error) {
  MessageLocation location = body.GetSourceLocation();
  location.reason = error.reason;
  // This id stands for the clipboard and tool failures, which describe themselves in commandText.
  // The three file failures replace it and name the file in fileName instead.
  int id = msg::ERR_EXEC_ENVIRON_FATAL_1;
  switch (error.kind) {
  case ClipboardFailure::FileNotRead:
    id = msg::ERR_EXEC_SCRIPT_FILE_15;
    location.fileName = error.subject;
    break;
  case ClipboardFailure::FileNotWritten:
    id = msg::ERR_EXEC_SCRIPT_FILE_12;
    location.fileName = error.subject;
    break;
  case ClipboardFailure::FileRefused:
    id = msg::ERR_EXEC_SCRIPT_FILE_10;
    location.fileName = error.subject;
    break;
  case ClipboardFailure::NoClipboard:
    location.commandText = u"There is no clipboard";
    // Replaces the reason taken from the error, since this case explains itself.
    location.reason = u"none of ZOP_CLIPBOARD_FILE, WAYLAND_DISPLAY, DISPLAY and XDG_RUNTIME_DIR is set";
    break;
  case ClipboardFailure::ToolNotStarted:
    location.commandText = u"The clipboard tool " + error.subject + u" can not be started";
    break;
  case ClipboardFailure::ToolFailed:
    location.commandText = u"The clipboard tool " + error.subject + u" fails";
    break;
  case ClipboardFailure::ToolSilent:
    location.commandText = u"The clipboard tool " + error.subject + u" gives no answer within 5 seconds";
    break;
  case ClipboardFailure::DisplayUnreachable:
    location.commandText = u"The clipboard of display " + error.subject + u" can not be reached";
    if (!error.place.empty())
      location.commandText += u" at " + error.place;
    break;
  // Returns before the report, so a caller may pass the error on without testing it first.
  case ClipboardFailure::None:
    return;
  }
  CMessage(id, location).Report();
}

// Argument n of the run's command line: 0 the program, 1 the main script, then the
// arguments behind it; "" for any other n.
std::u16string CommandLineArgument(const GenerationRun& run, int n) {
  if (n == 0)
    return run.programPath;
  if (n == 1)
    return run.mainScriptArgument;
  // The test for n >= 2 comes first, so the cast never sees a negative number. With three further
  // arguments, n = 4 gives arguments[2] and n = 5 falls through to the empty text.
  if (n >= 2 && static_cast<std::size_t>(n - 2) < run.arguments.size())
    return run.arguments[static_cast<std::size_t>(n - 2)].text;
  return {};
}

} // namespace

std::u16string FormatDuration(std::int64_t seconds) {
  // The wall clock can be set back between two readings, which would make the difference negative.
  // For example, 3725 seconds give 01:02:05 and 360000 give 100:00:00, as the hours are not
  // wrapped into days.
  seconds = std::max<std::int64_t>(seconds, 0);
  return FormatText("%02lld:%02d:%02d", static_cast<long long>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                    static_cast<int>(seconds % 60));
}

bool ReadInstallFolder(CRunningBody& body, std::u16string& folder, bool emptyIsUnset) {
  folder.clear();
  const std::u16string name = u"ZOP_INSTALL_DIR";
  // An empty value is an error only when the caller asks for that; otherwise it succeeds with an
  // empty folder. On failure folder is left empty.
  if (!FindEnvironmentVariable(name, folder) || (emptyIsUnset && folder.empty())) {
    folder.clear();
    MessageLocation location = body.GetSourceLocation();
    location.name = name;
    location.value.clear();
    // The missing variable is not tied to a place in the script, so line and position are
    // overridden with -1.
    location.lineNumber = -1;
    location.position = -1;
    CMessage(msg::ERR_EXEC_ENVIRON_VAR_1, location).Report();
    return false;
  }
  ToForwardSlashes(folder);
  return true;
}

bool WriteArgumentValue(const BuiltinCall& call, BuiltinResult& result) {
  CRunningBody& body = call.run.body;
  if (result.arguments.size() != 1) {
    ReportParameterCountMismatch(body, body.GetSourceLocation());
    return false;
  }
  std::u16string text;
  if (!EvaluateIntegerOperand(call.element, result.arguments.front(), call.kind, call.run, text))
    return false;
  // The clamp must come before the cast to int. Where long has 64 bits, 4294967296 would otherwise
  // be cut to 0 and yield the program path; clamped to INT_MAX it yields the empty text.
  const long number = std::clamp<long>(ParseCLong(text), INT_MIN, INT_MAX);
  result.text = CommandLineArgument(call.run.generation, static_cast<int>(number));
  return true;
}

bool WriteDuration(const BuiltinCall& call, BuiltinResult& result) {
  if (!HasNoOperands(call, result))
    return false;
  // A reference into the run, so the new mark outlasts this call. A call rejected for its operands
  // returns earlier and leaves the mark alone.
  std::time_t& mark = call.run.generation.durationMark;
  const std::time_t now = std::time(nullptr);
  const std::int64_t elapsed = static_cast<std::int64_t>(now) - static_cast<std::int64_t>(mark);
  mark = now;
  result.text = FormatDuration(elapsed);
  return true;
}

bool WriteInstallFolder(const BuiltinCall& call, BuiltinResult& result) {
  return HasNoOperands(call, result) && ReadInstallFolder(call.run.body, result.text);
}

bool GetClipboardText(const BuiltinCall& call, BuiltinResult& result) {
  ClipboardRead read = ReadClipboardText();
  if (read.status == ClipboardStatus::Failed) {
    ReportClipboardError(call.run.body, read.error);
    return false;
  }
  // A read that neither failed nor gave text still succeeds and leaves result.text as it was.
  if (read.status == ClipboardStatus::Text) {
    result.text = std::move(read.text);
    // Counts from result.text, because read.text has just been moved from. Five UTF-16 units count
    // as 10 bytes.
    WriteClipboardStat(AccessKind::GetFromClipboard, ClipboardByteCount(result.text));
  }
  return true;
}

bool SetClipboardText(const BuiltinCall& call, BuiltinResult& result) {
  CRunningBody& body = call.run.body;
  if (result.arguments.size() != 1) {
    ReportParameterCountMismatch(body, body.GetSourceLocation());
    return false;
  }
  std::u16string text;
  if (!EvaluateStrictStreamOperand(call.element, result.arguments.front(), call.kind, call.run, text))
    return false;
  WriteClipboardStat(AccessKind::SetToClipboard, ClipboardByteCount(text));
  const ClipboardError error = WriteClipboardText(text);
  // Called on success too, where the kind None makes it return silently.
  ReportClipboardError(body, error);
  return !error;
}

} // namespace zop
