#include "platform/Clipboard.h"

#include "platform/ChildProcess.h"
#include "platform/DisplayProbe.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

constexpr int kToolTimeoutMs = 5000;

std::u16string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? Utf8ToUtf16(value) : std::u16string();
}

// Both ends close-on-exec; the child gets its end through the process layer.
class Pipe {
public:
  Pipe() {
    if (::pipe2(fds_, O_CLOEXEC) != 0)
      fds_[0] = fds_[1] = -1;
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  bool IsOpen() const { return fds_[0] >= 0; }
  int ReadEnd() const { return fds_[0]; }
  int WriteEnd() const { return fds_[1]; }
  void CloseRead() { Close(fds_[0]); }
  void CloseWrite() { Close(fds_[1]); }

private:
  static void Close(int& fd) {
    if (fd >= 0)
      ::close(fd);
    fd = -1;
  }
  int fds_[2];
};

struct ToolCommand {
  std::u16string program;
  std::vector<std::u16string> arguments;
};

ToolCommand PasteCommand(ClipboardBackendKind kind) {
  if (kind == ClipboardBackendKind::Wayland)
    return {u"wl-paste", {u"--no-newline", u"--type", u"text/plain;charset=utf-8"}};
  return {u"xclip", {u"-selection", u"clipboard", u"-t", u"UTF8_STRING", u"-o"}};
}

ToolCommand CopyCommand(ClipboardBackendKind kind) {
  if (kind == ClipboardBackendKind::Wayland)
    return {u"wl-copy", {u"--type", u"text/plain;charset=utf-8"}};
  return {u"xclip", {u"-selection", u"clipboard", u"-i"}};
}

ChildStart StartTool(const ToolCommand& command, int input, int output) {
  ChildProgram program;
  program.path = command.program;
  program.arguments = command.arguments;
  program.searchPath = true;
  program.input = input;
  program.output = output;
  return StartChildProcess(program);
}

// Drops a leading byte-order mark, which a file written elsewhere may carry.
std::u16string DecodeText(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF"))
    bytes.remove_prefix(3);
  return Utf8ToUtf16(bytes);
}

ClipboardError Failure(ClipboardFailure kind, std::u16string subject, std::u16string reason = {}) {
  ClipboardError error;
  error.kind = kind;
  error.subject = std::move(subject);
  error.reason = std::move(reason);
  return error;
}

ClipboardRead FailedRead(ClipboardError error) {
  ClipboardRead read;
  read.error = std::move(error);
  return read;
}

bool IsDevice(mode_t mode) { return S_ISCHR(mode) || S_ISBLK(mode); }

// Opened without waiting, so that a FIFO cannot block; only a regular file or a device
// is read.
ClipboardRead ReadFile(const std::u16string& path) {
  const int fd = ::open(ToNativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) {
      ClipboardRead read;
      read.status = ClipboardStatus::NoText;
      return read;
    }
    const int error = errno;
    struct stat facts{};
    if (error == ENXIO && ::stat(ToNativePath(path).c_str(), &facts) == 0)
      return FailedRead(Failure(ClipboardFailure::FileNotRead, path, NotRegularFileReason(facts.st_mode)));
    return FailedRead(Failure(ClipboardFailure::FileNotRead, path, SystemErrorText(error)));
  }
  struct stat facts{};
  if (::fstat(fd, &facts) != 0 || !(S_ISREG(facts.st_mode) || IsDevice(facts.st_mode))) {
    const std::u16string reason = NotRegularFileReason(facts.st_mode);
    ::close(fd);
    return FailedRead(Failure(ClipboardFailure::FileNotRead, path, reason));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      return FailedRead(Failure(ClipboardFailure::FileNotRead, path, SystemErrorText(error)));
    }
    if (got == 0)
      break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  ClipboardRead read;
  read.status = ClipboardStatus::Text;
  read.text = DecodeText(bytes);
  return read;
}

// A device (say /dev/null) is written where it is: it cannot be replaced, and must not be.
ClipboardError WriteDevice(const std::u16string& path, const std::string& native, const std::string& bytes) {
  const int fd = ::open(native.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return Failure(ClipboardFailure::FileNotWritten, path, SystemErrorText(errno));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  bool written = WriteAllBytes(fd, bytes.data(), bytes.size());
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written)
    return Failure(ClipboardFailure::FileNotWritten, path, SystemErrorText(error));
  return {};
}

// Through symbolic links to the file they name, which is replaced whole beside itself.
ClipboardError WriteFile(const std::u16string& path, const std::u16string& text) {
  const std::string bytes = Utf16ToUtf8(text);
  const std::string target = ResolveLinks(ToNativePath(path));
  struct stat facts{};
  if (::lstat(target.c_str(), &facts) == 0) {
    if (S_ISLNK(facts.st_mode))
      return Failure(ClipboardFailure::FileNotWritten, path, SystemErrorText(ELOOP));
    if (IsDevice(facts.st_mode))
      return WriteDevice(path, target, bytes);
    if (!S_ISREG(facts.st_mode))
      return Failure(ClipboardFailure::FileRefused, path, NotRegularFileReason(facts.st_mode));
  }
  errno = 0;
  if (!ReplaceFileWhole(
          target, [&bytes](int fd) { return WriteAllBytes(fd, bytes.data(), bytes.size()); }, true))
    return Failure(ClipboardFailure::FileNotWritten, path, SystemErrorText(errno ? errno : EIO));
  return {};
}

// After a tool failed: the failure when its display server cannot be reached.
ClipboardError UnreachableDisplay(const ClipboardBackend& backend) {
  const DisplayReach reach = backend.kind == ClipboardBackendKind::Wayland
                                 ? ProbeWaylandDisplay(backend.display, backend.runtimeFolder)
                                 : ProbeX11Display(backend.display);
  if (!reach.known || reach.reached)
    return {};
  ClipboardError error = Failure(ClipboardFailure::DisplayUnreachable, backend.display, reach.reason);
  error.place = reach.place;
  return error;
}

std::u16string ExitText(const ChildEnd& end) {
  if (!end.ok)
    return u"it could not be waited for";
  return u"it ended with exit code " + Utf8ToUtf16(std::to_string(end.exitCode));
}

// The tool's output until it closes it, within the time limit; the tool is killed when
// it takes longer.
ClipboardRead ReadTool(const ClipboardBackend& backend) {
  const ToolCommand command = PasteCommand(backend.kind);
  Pipe pipe;
  if (!pipe.IsOpen())
    return FailedRead(Failure(ClipboardFailure::ToolNotStarted, command.program, SystemErrorText(errno)));
  const ChildStart start = StartTool(command, -1, pipe.WriteEnd());
  pipe.CloseWrite();
  if (start.pid < 0)
    return FailedRead(Failure(ClipboardFailure::ToolNotStarted, command.program, SystemErrorText(start.error)));

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kToolTimeoutMs);
  auto millisecondsLeft = [&deadline] {
    const auto left = deadline - std::chrono::steady_clock::now();
    return std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
  };
  std::string bytes;
  bool complete = false;
  int readError = 0;
  char buffer[65536];
  for (;;) {
    pollfd watch{pipe.ReadEnd(), POLLIN, 0};
    const int ready = ::poll(&watch, 1, static_cast<int>(millisecondsLeft()));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0) {
      readError = ready < 0 ? errno : 0;
      break;
    }
    const ssize_t got = ::read(pipe.ReadEnd(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0) {
      complete = got == 0;
      readError = got < 0 ? errno : 0;
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  pipe.CloseRead();

  ChildEnd end = WaitForChildProcess(start.pid, complete ? static_cast<int>(millisecondsLeft()) : 0);
  if (end.running) {
    // The tool leads a process group of its own: its helpers go with it.
    ::kill(-start.pid, SIGKILL);
    WaitForChildProcess(start.pid);
    if (readError != 0)
      return FailedRead(Failure(ClipboardFailure::ToolFailed, command.program, SystemErrorText(readError)));
    return FailedRead(Failure(ClipboardFailure::ToolSilent, command.program));
  }
  if (!complete || !end.ok)
    return FailedRead(Failure(ClipboardFailure::ToolFailed, command.program,
                              readError != 0 ? SystemErrorText(readError) : ExitText(end)));
  if (end.exitCode != 0) {
    // An empty clipboard and a display without a server look alike from the outside.
    if (ClipboardError error = UnreachableDisplay(backend))
      return FailedRead(std::move(error));
  }
  ClipboardRead read;
  if (end.exitCode != 0 || bytes.empty()) {
    read.status = ClipboardStatus::NoText;
    return read;
  }
  read.status = ClipboardStatus::Text;
  read.text = DecodeText(bytes);
  return read;
}

// The tool reads the whole text, takes the selection and leaves a process of its own to
// serve it. The started process is waited for (so that a later read finds the new text)
// but kept when it does not end in time.
ClipboardError WriteTool(const ClipboardBackend& backend, const std::u16string& text) {
  const ToolCommand command = CopyCommand(backend.kind);
  Pipe pipe;
  if (!pipe.IsOpen())
    return Failure(ClipboardFailure::ToolNotStarted, command.program, SystemErrorText(errno));
  const ChildStart start = StartTool(command, pipe.ReadEnd(), -1);
  pipe.CloseRead();
  if (start.pid < 0)
    return Failure(ClipboardFailure::ToolNotStarted, command.program, SystemErrorText(start.error));
  const std::string bytes = Utf16ToUtf8(text);
  // A tool that ends early breaks the pipe: with SIGPIPE ignored, as the programs do, that
  // is a failed write.
  const bool written = WriteAllBytes(pipe.WriteEnd(), bytes.data(), bytes.size());
  const int writeError = errno;
  pipe.CloseWrite();
  const ChildEnd end = WaitForChildProcess(start.pid, kToolTimeoutMs);
  if (end.running) {
    KeepChildProcess(start.pid);
    if (written)
      return {};
    return Failure(ClipboardFailure::ToolFailed, command.program, SystemErrorText(writeError));
  }
  if (written && end.ok && end.exitCode == 0)
    return {};
  if (ClipboardError error = UnreachableDisplay(backend))
    return error;
  return Failure(ClipboardFailure::ToolFailed, command.program,
                 !end.ok || end.exitCode != 0 ? ExitText(end) : SystemErrorText(writeError));
}

} // namespace

ClipboardEnvironment ReadClipboardEnvironment() {
  ClipboardEnvironment environment;
  environment.clipboardFile = EnvironmentValue("ZOP_CLIPBOARD_FILE");
  environment.waylandDisplay = EnvironmentValue("WAYLAND_DISPLAY");
  environment.display = EnvironmentValue("DISPLAY");
  environment.runtimeFolder = EnvironmentValue("XDG_RUNTIME_DIR");
  return environment;
}

ClipboardBackend ChooseClipboardBackend(const ClipboardEnvironment& environment) {
  ClipboardBackend backend;
  if (!environment.clipboardFile.empty()) {
    backend.kind = ClipboardBackendKind::File;
    backend.filePath = environment.clipboardFile;
  } else if (!environment.waylandDisplay.empty()) {
    backend.kind = ClipboardBackendKind::Wayland;
    backend.display = environment.waylandDisplay;
    backend.runtimeFolder = environment.runtimeFolder;
  } else if (!environment.display.empty()) {
    backend.kind = ClipboardBackendKind::X11;
    backend.display = environment.display;
  } else if (!environment.runtimeFolder.empty()) {
    backend.kind = ClipboardBackendKind::File;
    backend.filePath = environment.runtimeFolder;
    if (backend.filePath.back() != u'/')
      backend.filePath += u'/';
    backend.filePath += u"zop-clipboard.txt";
  }
  return backend;
}

ClipboardRead ReadClipboardText(const ClipboardBackend& backend) {
  switch (backend.kind) {
  case ClipboardBackendKind::File:
    return ReadFile(backend.filePath);
  case ClipboardBackendKind::Wayland:
  case ClipboardBackendKind::X11:
    return ReadTool(backend);
  case ClipboardBackendKind::None:
    break;
  }
  return FailedRead(Failure(ClipboardFailure::NoClipboard, {}));
}

ClipboardRead ReadClipboardText() { return ReadClipboardText(ChooseClipboardBackend(ReadClipboardEnvironment())); }

ClipboardError WriteClipboardText(const ClipboardBackend& backend, const std::u16string& text) {
  switch (backend.kind) {
  case ClipboardBackendKind::File:
    return WriteFile(backend.filePath, text);
  case ClipboardBackendKind::Wayland:
  case ClipboardBackendKind::X11:
    return WriteTool(backend, text);
  case ClipboardBackendKind::None:
    break;
  }
  return Failure(ClipboardFailure::NoClipboard, {});
}

ClipboardError WriteClipboardText(const std::u16string& text) {
  return WriteClipboardText(ChooseClipboardBackend(ReadClipboardEnvironment()), text);
}

} // namespace zop
