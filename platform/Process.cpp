#include "platform/Process.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>

extern char** environ;

namespace zop {
namespace {

bool ReadSmallFile(const std::string& path, std::string& content) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  char buffer[256];
  ssize_t n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (n <= 0)
    return false;
  content.assign(buffer, static_cast<std::size_t>(n));
  while (!content.empty() && content.back() == '\n')
    content.pop_back();
  return !content.empty();
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z')
      x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z')
      y = static_cast<char>(y - 'A' + 'a');
    if (x != y)
      return false;
  }
  return true;
}

// The temporary file an interrupt removes. The handler reads the buffer only while armed.
char gInterruptedTemporary[PATH_MAX];
std::atomic<bool> gInterruptedTemporaryArmed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads the flag");

// The scratch folder an interrupt empties and removes, kept the same way.
char gInterruptedFolder[PATH_MAX];
std::atomic<bool> gInterruptedFolderArmed{false};
pid_t gInterruptedFolderOwner = 0; // a forked child leaves its parent's folder alone

// The exchange files of running child programs. A place is free when it is not armed or
// was taken by another process (a forked child's places are its own); the handler reads
// only armed places of this process. The mutex orders registrations, never the handler.
// Every member has its initializer, so the table is zero bytes in the image: nothing runs
// at start-up and its pages are touched only when a place is taken.
struct InterruptedExchangeFile {
  char path[PATH_MAX]{};
  pid_t owner = 0;
  std::atomic<bool> armed{false};
};
InterruptedExchangeFile gInterruptedExchange[kInterruptedExchangeFiles];
std::mutex gInterruptedExchangeMutex;

// A cancel request that arrived and was not taken yet.
std::atomic<bool> gCancelSignalArrived{false};

void NoteCancelSignal(int) { gCancelSignalArrived.store(true); }

// Empties a folder with system calls only (no allocation, no stdio), as a signal handler
// may: getdents64 on the open folder, unlinkat for files and empty folders. Entries are
// read again from the start until a pass removes nothing, because removal shifts them.
void RemoveFolderFromHandler(const char* folder) {
  const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) {
    alignas(8) char buffer[4096];
    for (int pass = 0; pass < 64; ++pass) {
      bool removed = false;
      ::lseek(fd, 0, SEEK_SET);
      long length;
      while ((length = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0) {
        for (long at = 0; at < length;) {
          // struct linux_dirent64: ino (8), off (8), reclen (2), type (1), name.
          unsigned short recordLength = 0;
          std::memcpy(&recordLength, buffer + at + 16, sizeof recordLength);
          const char* name = buffer + at + 19;
          if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
            removed |= ::unlinkat(fd, name, 0) == 0 || ::unlinkat(fd, name, AT_REMOVEDIR) == 0;
          at += recordLength;
        }
      }
      if (!removed)
        break;
    }
    ::close(fd);
  }
  ::rmdir(folder);
}

void RemoveTemporaryAndReraise(int signalNumber) {
  const int savedErrno = errno;
  if (gInterruptedTemporaryArmed.load())
    ::unlink(gInterruptedTemporary);
  const pid_t self = ::getpid();
  for (const InterruptedExchangeFile& file : gInterruptedExchange)
    if (file.armed.load() && file.owner == self)
      ::unlink(file.path);
  if (gInterruptedFolderArmed.load() && self == gInterruptedFolderOwner)
    RemoveFolderFromHandler(gInterruptedFolder);
  std::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
  errno = savedErrno;
}

} // namespace

bool ReadParentProgramPath(std::u16string& path) {
  path.clear();
  std::string base = "/proc/" + std::to_string(::getppid());
  std::string target;
  if (ReadLinkTarget(base + "/exe", target) || ReadSmallFile(base + "/comm", target)) {
    path = Utf8ToUtf16(target);
    return true;
  }
  return false;
}

bool FindEnvironmentVariable(const std::u16string& name, std::u16string& value) {
  value.clear();
  const std::string wanted = Utf16ToUtf8(name);
  const char* caseless = nullptr;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view item(*entry);
    std::size_t equals = item.find('=');
    if (equals == std::string_view::npos)
      continue;
    std::string_view itemName = item.substr(0, equals);
    if (itemName == wanted) {
      value = Utf8ToUtf16(item.substr(equals + 1));
      return true;
    }
    if (!caseless && EqualIgnoringAsciiCase(itemName, wanted))
      caseless = *entry + equals + 1;
  }
  if (!caseless)
    return false;
  value = Utf8ToUtf16(caseless);
  return true;
}

void InstallCancelSignalHandler() {
  struct sigaction action {};
  action.sa_handler = &NoteCancelSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGUSR1, &action, nullptr);
}

bool TakeCancelSignal() {
  return gCancelSignalArrived.load(std::memory_order_relaxed) && gCancelSignalArrived.exchange(false);
}

void RaiseCancelSignal() { ::kill(::getpid(), SIGUSR1); }

bool SendCancelRequest(int pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGUSR1) == 0; }

void InstallInterruptCleanup() {
  struct sigaction action {};
  action.sa_handler = &RemoveTemporaryAndReraise;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

void RegisterInterruptedTemporaryFile(const char* path) {
  gInterruptedTemporaryArmed.store(false);
  const std::size_t length = std::strlen(path);
  if (length >= sizeof gInterruptedTemporary)
    return;
  std::memcpy(gInterruptedTemporary, path, length + 1);
  gInterruptedTemporaryArmed.store(true);
}

void ForgetInterruptedTemporaryFile(const char* path) {
  if (gInterruptedTemporaryArmed.load() && std::strcmp(gInterruptedTemporary, path) == 0)
    gInterruptedTemporaryArmed.store(false);
}

bool RegisterInterruptedExchangeFile(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= PATH_MAX)
    return false;
  const pid_t self = ::getpid();
  std::lock_guard<std::mutex> lock(gInterruptedExchangeMutex);
  for (InterruptedExchangeFile& file : gInterruptedExchange) {
    if (file.armed.load() && file.owner == self)
      continue;
    file.armed.store(false);
    std::memcpy(file.path, path, length + 1);
    file.owner = self;
    file.armed.store(true);
    return true;
  }
  return false;
}

void ForgetInterruptedExchangeFile(const char* path) {
  const pid_t self = ::getpid();
  std::lock_guard<std::mutex> lock(gInterruptedExchangeMutex);
  for (InterruptedExchangeFile& file : gInterruptedExchange) {
    if (file.armed.load() && file.owner == self && std::strcmp(file.path, path) == 0) {
      file.armed.store(false);
      return;
    }
  }
}

void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

void BeepOnTerminal() {
  int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return;
  ssize_t ignored = ::write(fd, "\a", 1);
  (void)ignored;
  ::close(fd);
}

void RegisterInterruptedScratchFolder(const char* path) {
  gInterruptedFolderArmed.store(false);
  const std::size_t length = std::strlen(path);
  if (length >= sizeof gInterruptedFolder)
    return;
  std::memcpy(gInterruptedFolder, path, length + 1);
  gInterruptedFolderOwner = ::getpid();
  gInterruptedFolderArmed.store(true);
}

void ForgetInterruptedScratchFolder() { gInterruptedFolderArmed.store(false); }

} // namespace zop
