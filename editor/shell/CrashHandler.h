// zopEdit's crash dump: a backtrace written into DUMP/ beside the program when a fatal
// signal arrives.
#pragma once

#include "foundation/Clock.h"

#include <string>

namespace zop {

// "<drive><folder>DUMP/<name>_minidump_19.0.0_7799_<start time>.dmp" for the program
// file's full path, the start time read from clock in local time ("%Y-%m-%d_%Hh-%Mm-%Ss").
std::u16string MakeCrashDumpName(const std::u16string& programFile, const Clock& clock);

// Handles SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT once, on an alternate stack: an
// apology on stderr, the signal number and a backtrace into dumpPath (created new with
// mode 0600; its folder is never created), the outcome on stderr, then the signal again
// with its default action. False when the path does not fit or a handler cannot be set.
bool InstallCrashHandler(const std::u16string& dumpPath);

} // namespace zop
