// Installs the crash handler for the program file named by its argument, with the start
// time fixed at 2026-12-16 11:30:00 local time, and raises SIGSEGV.
#include "editor/shell/CrashHandler.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

class FixedClock final : public zop::Clock {
public:
  std::chrono::system_clock::time_point Now() const override {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 16;
    local.tm_hour = 11;
    local.tm_min = 30;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
  }
  std::chrono::steady_clock::time_point SteadyNow() const override { return {}; }
};

} // namespace

int main(int argc, char** argv) {
  if (argc != 2)
    return 2;
  const std::string programFile = argv[1];
  const std::u16string dumpPath =
      zop::MakeCrashDumpName(std::u16string(programFile.begin(), programFile.end()), FixedClock());
  if (!zop::InstallCrashHandler(dumpPath))
    return 3;
  // raise, not a null dereference: UBSan would end that one first.
  std::raise(SIGSEGV);
  return 4;
}
