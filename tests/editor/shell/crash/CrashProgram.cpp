// Installs the crash handler for the program file named by its argument, with the start
// time fixed at 2026-12-16 11:30:00 local time, and raises SIGSEGV.
#include "editor/shell/CrashHandler.h"
#include "tests/editor/shell/crash/CrashStartClock.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2)
    return 2;
  const std::string programFile = argv[1];
  const std::u16string dumpPath =
      zop::MakeCrashDumpName(std::u16string(programFile.begin(), programFile.end()), zop::test::CrashStartClock());
  if (!zop::InstallCrashHandler(dumpPath))
    return 3;
  // raise, not a null dereference: UBSan would end that one first.
  std::raise(SIGSEGV);
  return 4;
}
