/*
 * Starts child programs with posix_spawn, connects their standard streams and collects their exit
 * status. A caller opens stream files, puts their descriptors into a ChildProgram and starts it;
 * SpawnSetup turns that into the spawn actions and attributes. The pid then goes either to a wait
 * function or to KeepChildProcess, whose list ReapEndedChildren works through under a mutex. An
 * ended child stays a zombie until one of these collects it.
 */
#include "platform/ChildProcess.h"

#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zop {
namespace {

// Opens above the standard descriptors, so that connecting one stream of a child never
// overwrites the descriptor meant for another (when this process runs with a standard
// stream closed). -1 with errno on failure.
int OpenAboveStandardStreams(const std::string& path, int flags, mode_t mode) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, mode);
  if (fd < 0 || fd > STDERR_FILENO)
    return fd;
  // With standard input closed, open may return 0; the duplicate then gets the lowest free number
  // from 3 up. errno is saved because close may change it.
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  ::close(fd);
  errno = error;
  return moved;
}

// The children started without waiting that have not been collected yet.
std::mutex gKeptMutex;
// Touched only while gKeptMutex is held.
std::vector<pid_t> gKeptChildren;

// Owns the two spawn objects for the length of one start. The pointers from Actions and Attributes
// are valid only while it lives, and a copy would destroy the same objects twice.
class SpawnSetup {
public:
  SpawnSetup() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawnattr_init(&attributes_);
  }
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // 0, or the error number of the first step that failed.
  int Prepare(const ChildProgram& program) {
    // The position in the array is the child's descriptor number: 0 input, 1 output, 2 error.
    const int streams[] = {program.input, program.output, program.error};
    for (int target = 0; target < 3; ++target) {
      const int result = streams[target] >= 0
                             ? ::posix_spawn_file_actions_adddup2(&actions_, streams[target], target)
                             : ::posix_spawn_file_actions_addopen(&actions_, target, "/dev/null",
                                                                  target == 0 ? O_RDONLY : O_WRONLY, 0);
      if (result != 0)
        return result;
    }
    // Must follow the loop: file actions run in the order they were added, and this one closes the
    // very descriptors the loop duplicates from.
    if (const int result = ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1))
      return result;
    // Not this process's blocked cancel signal nor its ignored SIGPIPE.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    if (const int result = ::posix_spawnattr_setsigmask(&attributes_, &none))
      return result;
    if (const int result = ::posix_spawnattr_setsigdefault(&attributes_, &all))
      return result;
    // The mask and the default set are ignored unless their flags are given here.
    return ::posix_spawnattr_setflags(&attributes_,
                                      POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }

  const posix_spawn_file_actions_t* Actions() const { return &actions_; }
  const posix_spawnattr_t* Attributes() const { return &attributes_; }

private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// A child killed by signal 9 gives 137; one that exits with 3 gives 3.
unsigned ExitCodeOf(int status) {
  if (WIFSIGNALED(status))
    return 128u + static_cast<unsigned>(WTERMSIG(status));
  return static_cast<unsigned>(WEXITSTATUS(status));
}

} // namespace

ChildStreamFile::~ChildStreamFile() { Release(); }

// The source is left with no descriptor and no path, so its destructor neither closes the file nor
// removes it. The explicit clear is needed because a moved-from string has unspecified content.
ChildStreamFile::ChildStreamFile(ChildStreamFile&& other) noexcept
    : fd_(other.fd_), error_(other.error_), removePath_(std::move(other.removePath_)) {
  other.fd_ = -1;
  other.removePath_.clear();
}

ChildStreamFile& ChildStreamFile::operator=(ChildStreamFile&& other) noexcept {
  // On self-assignment, Release would close the descriptor and delete the file about to be kept.
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    error_ = other.error_;
    removePath_ = std::move(other.removePath_);
    other.fd_ = -1;
    other.removePath_.clear();
  }
  return *this;
}

// Resets both members, so a second call does nothing.
void ChildStreamFile::Release() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  if (!removePath_.empty()) {
    // Forgotten first: once the file is gone its name may be created again.
    ForgetInterruptedExchangeFile(removePath_.c_str());
    ::unlink(removePath_.c_str());
  }
  removePath_.clear();
}

ChildStreamFile ChildStreamFile::OpenForReading(const std::u16string& path) {
  ChildStreamFile file;
  file.fd_ = OpenAboveStandardStreams(ToNativePath(path), O_RDONLY, 0);
  file.error_ = file.fd_ < 0 ? errno : 0;
  return file;
}

ChildStreamFile ChildStreamFile::CreateForWriting(const std::u16string& path) {
  ChildStreamFile file;
  file.fd_ = OpenAboveStandardStreams(ToNativePath(path), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  file.error_ = file.fd_ < 0 ? errno : 0;
  return file;
}

ChildStreamFile ChildStreamFile::CreateTemporary(const std::u16string& path) {
  ChildStreamFile file;
  const std::string native = ToNativePath(path);
  // O_EXCL makes the open fail if the name exists already.
  file.fd_ = OpenAboveStandardStreams(native, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  file.error_ = file.fd_ < 0 ? errno : 0;
  // The path is recorded only after a successful create, so a failed one never leads to removing a
  // file that somebody else made.
  if (file.fd_ >= 0) {
    file.removePath_ = native;
    RegisterInterruptedExchangeFile(native.c_str());
  }
  return file;
}

bool ChildStreamFile::Write(std::string_view bytes) { return WriteAllBytes(fd_, bytes.data(), bytes.size()); }

// The child's duplicated descriptor shares this file offset. After 10 bytes are written, a child
// started without a rewind would begin reading at byte 10.
bool ChildStreamFile::Rewind() { return ::lseek(fd_, 0, SEEK_SET) == 0; }

int ProgramStartError(const std::u16string& path) {
  const std::string native = ToNativePath(path);
  struct stat facts {};
  if (::stat(native.c_str(), &facts) != 0)
    return errno;
  // Tested separately because X_OK on a folder means search permission and would usually succeed.
  if (S_ISDIR(facts.st_mode))
    return EACCES;
  return ::access(native.c_str(), X_OK) == 0 ? 0 : errno;
}

ChildStart StartChildProcess(const ChildProgram& program) {
  ChildStart start;
  std::vector<std::string> arguments;
  arguments.reserve(program.arguments.size() + 1);
  arguments.push_back(Utf16ToUtf8(program.path));
  for (const std::u16string& argument : program.arguments)
    arguments.push_back(Utf16ToUtf8(argument));
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  // Pointers are taken only once all strings are in place: a growing vector would move them and
  // leave earlier pointers dangling. The closing null marks the end of argv for the spawn call.
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);

  SpawnSetup setup;
  if (const int error = setup.Prepare(program)) {
    start.error = error;
    return start;
  }
  pid_t pid = -1;
  // Both calls return the error number itself, so errno is not consulted.
  const int error = program.searchPath
                        ? ::posix_spawnp(&pid, argv[0], setup.Actions(), setup.Attributes(), argv.data(), environ)
                        : ::posix_spawn(&pid, argv[0], setup.Actions(), setup.Attributes(), argv.data(), environ);
  if (error != 0) {
    start.error = error;
    return start;
  }
  start.pid = pid;
  return start;
}

ChildEnd WaitForChildProcess(pid_t pid) {
  ChildEnd end;
  int status = 0;
  pid_t result;
  // A signal handled during the wait interrupts waitpid with EINTR, which says nothing about the
  // child, so the wait is repeated.
  while ((result = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  if (result != pid)
    return end;
  end.ok = true;
  end.exitCode = ExitCodeOf(status);
  return end;
}

ChildEnd WaitForChildProcess(pid_t pid, int milliseconds) {
  ChildEnd end;
  // A descriptor for the child becomes readable when it ends; without one, look again
  // every few milliseconds.
  const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  // Fixed once, so early wake-ups do not lengthen the wait, and on the steady clock, so changes to
  // the system time do not matter.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    int status = 0;
    // Comes before the time test, so even a limit of 0 looks at the child once and collects it if
    // it has ended.
    const pid_t result = ::waitpid(pid, &status, WNOHANG);
    if (result == pid) {
      end.ok = true;
      end.exitCode = ExitCodeOf(status);
      break;
    }
    if (result < 0 && errno != EINTR)
      break;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    // The child has not been collected here; it still has to be waited for again or kept.
    if (left <= 0) {
      end.running = true;
      break;
    }
    if (pidFd >= 0) {
      // The result of poll is not needed, as the next turn asks waitpid again. The time left is
      // capped because poll takes an int.
      pollfd watch{pidFd, POLLIN, 0};
      ::poll(&watch, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
    } else {
      ::usleep(static_cast<useconds_t>(std::min<long long>(left, 5) * 1000));
    }
  }
  if (pidFd >= 0)
    ::close(pidFd);
  return end;
}

void KeepChildProcess(pid_t pid) {
  std::lock_guard<std::mutex> lock(gKeptMutex);
  gKeptChildren.push_back(pid);
}

void ReapEndedChildren() {
  std::lock_guard<std::mutex> lock(gKeptMutex);
  // waitpid gives 0 for a child still running, which stays listed. A collected pid must leave the
  // list, since the system may give its number to another process.
  std::erase_if(gKeptChildren, [](pid_t pid) {
    int status = 0;
    pid_t result;
    while ((result = ::waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    return result != 0; // ended and collected, or no longer a child
  });
}

} // namespace zop
