// The pieces of zopGen's start-up that do not depend on the interpreter: the cancel
// request, parent recognition, the banner, the exit handler and the end of run.
#pragma once

#include "runtime/MessageLocation.h"

#include <string>

namespace zop {

// Whether a cancel request has been reported. A request that arrived since the last look
// (SIGUSR1, see InstallCancelSignalHandler) is reported first, as ERR_EXEC_ENVIRON_FATAL_4.
// From then on the run stops at the next command and no output file is written. Tests
// set and clear it.
bool CancelRequested();
void SetCancelRequested(bool requested);
// How often a wait for input looks for a cancel request.
inline constexpr int kCancelCheckMilliseconds = 100;

// Sets the parent flags from the parent's program file name.
void RecognizeParent(const std::u16string& parentPath);

// The banner: a header line, the version and build line and the executable line.
std::u16string BannerText();

// Reports ERR_EXEC_ENVIRON_FATAL_1 with reason at location and waits for Enter where a
// window would close.
void ReportFatal(MessageLocation location, const std::u16string& reason);

// Installs the handler that, when the process exits before the run has returned,
// reports it as a fatal error at location.
void InstallExitHandler(const MessageLocation& location);

// The end of a run: the log's closing line, the statistics totals, the summary; waits
// for Enter after a run that did not succeed.
void FinishRun();

// True when text ends with suffix (exact, case-sensitive).
bool EndsWith(const std::u16string& text, const std::u16string& suffix);

} // namespace zop
