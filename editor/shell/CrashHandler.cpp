#include "editor/shell/CrashHandler.h"

#include "editor/shell/EditorVersion.h"
#include "editor/shell/PathUtilities.h"
#include "editor/shell/Utf8Text.h"
#include "foundation/BuildStamp.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace zop {
namespace {

constexpr char kDumpVersion[] = "19.0.0";
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr char kApology[] = "!!! We are sorry that a heavy problem has been occured and zopEdit "
                            "must be closed, without saving!!!\n";

// Filled once at install: a signal handler may neither allocate nor convert text.
char g_dumpPath[520 * 3];
alignas(16) char g_alternateStack[256 * 1024];

void WriteText(int fd, const char* text) {
  std::size_t size = std::strlen(text);
  while (size > 0) {
    ssize_t written = ::write(fd, text, size);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return;
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}

void WriteNumber(int fd, int number) {
  char digits[16];
  char* at = digits + sizeof digits;
  *--at = '\0';
  unsigned value = number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
  do
    *--at = static_cast<char>('0' + value % 10);
  while ((value /= 10) != 0);
  if (number < 0)
    *--at = '-';
  WriteText(fd, at);
}

// Async-signal-safe calls only: write, open, close, backtrace (its library is loaded at
// install), raise.
void CrashDumpFilter(int signalNumber) {
  const int savedErrno = errno;
  WriteText(STDERR_FILENO, kApology);
  int fd = ::open(g_dumpPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int error = errno;
    WriteText(STDERR_FILENO, "Failed to create dump file '");
    WriteText(STDERR_FILENO, g_dumpPath);
    WriteText(STDERR_FILENO, "' (error ");
    WriteNumber(STDERR_FILENO, error);
    WriteText(STDERR_FILENO, ")\n");
  } else {
    WriteText(fd, "Signal ");
    WriteNumber(fd, signalNumber);
    WriteText(fd, "\n");
    void* frames[128];
    const int count = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
    WriteText(STDERR_FILENO, "Saved dump file to '");
    WriteText(STDERR_FILENO, g_dumpPath);
    WriteText(STDERR_FILENO, "'\n");
  }
  errno = savedErrno;
  // The action is the default again (SA_RESETHAND): the signal ends the process once this
  // handler returns.
  ::raise(signalNumber);
}

} // namespace

std::u16string MakeCrashDumpName(const std::u16string& programFile, const Clock& clock) {
  int build = 0;
  std::tm stampTime{};
  ParseBuildStamp(build, stampTime, kEditorBuildStamp);

  const std::time_t now = std::chrono::system_clock::to_time_t(clock.Now());
  std::tm local{};
  ::localtime_r(&now, &local);
  char startTime[128];
  if (std::strftime(startTime, sizeof startTime, "%Y-%m-%d_%Hh-%Mm-%Ss", &local) == 0)
    startTime[0] = '\0';

  std::u16string name = GetPathComponent(programFile, PathComponent::Drive) +
                        GetPathComponent(programFile, PathComponent::Folder) + u"DUMP/" +
                        GetPathComponent(programFile, PathComponent::Name) + u"_minidump_";
  const std::string rest = std::string(kDumpVersion) + "_" + std::to_string(build) + "_" + startTime + ".dmp";
  name.append(rest.begin(), rest.end());
  return name;
}

bool InstallCrashHandler(const std::u16string& dumpPath) {
  const std::string path = WideToUtf8(dumpPath);
  if (path.size() >= sizeof g_dumpPath)
    return false;
  std::memcpy(g_dumpPath, path.c_str(), path.size() + 1);

  // backtrace loads libgcc on its first call, which is no safe thing to do inside a handler.
  void* frame[1];
  ::backtrace(frame, 1);

  stack_t stack{};
  stack.ss_sp = g_alternateStack;
  stack.ss_size = sizeof g_alternateStack;
  if (::sigaltstack(&stack, nullptr) != 0)
    return false;

  struct sigaction action{};
  action.sa_handler = CrashDumpFilter;
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  ::sigemptyset(&action.sa_mask);
  for (int signalNumber : kFatalSignals)
    if (::sigaction(signalNumber, &action, nullptr) != 0)
      return false;
  return true;
}

} // namespace zop
