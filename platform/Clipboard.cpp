#include "platform/Clipboard.h"

#include "platform/ChildProcess.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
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

ClipboardRead ReadFile(const std::u16string& path) {
  ClipboardRead read;
  const int fd = ::open(ToNativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    read.status = errno == ENOENT ? ClipboardStatus::NoText : ClipboardStatus::Failed;
    return read;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      ::close(fd);
      return read;
    }
    if (got == 0)
      break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  read.status = ClipboardStatus::Text;
  read.text = DecodeText(bytes);
  return read;
}

bool WriteFile(const std::u16string& path, const std::u16string& text) {
  const std::string bytes = Utf16ToUtf8(text);
  return ReplaceFileWhole(
      ToNativePath(path), [&bytes](int fd) { return WriteAllBytes(fd, bytes.data(), bytes.size()); }, true);
}

// The tool's output until it closes it, within the time limit; the tool is killed when
// it takes longer.
ClipboardRead ReadTool(ClipboardBackendKind kind) {
  ClipboardRead read;
  Pipe pipe;
  if (!pipe.IsOpen())
    return read;
  const ChildStart start = StartTool(PasteCommand(kind), -1, pipe.WriteEnd());
  pipe.CloseWrite();
  if (start.pid < 0)
    return read;

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kToolTimeoutMs);
  auto millisecondsLeft = [&deadline] {
    const auto left = deadline - std::chrono::steady_clock::now();
    return std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
  };
  std::string bytes;
  bool complete = false;
  char buffer[65536];
  for (;;) {
    pollfd watch{pipe.ReadEnd(), POLLIN, 0};
    const int ready = ::poll(&watch, 1, static_cast<int>(millisecondsLeft()));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0)
      break;
    const ssize_t got = ::read(pipe.ReadEnd(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0) {
      complete = got == 0;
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
    return read;
  }
  if (!complete || !end.ok)
    return read;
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
bool WriteTool(ClipboardBackendKind kind, const std::u16string& text) {
  Pipe pipe;
  if (!pipe.IsOpen())
    return false;
  const ChildStart start = StartTool(CopyCommand(kind), pipe.ReadEnd(), -1);
  pipe.CloseRead();
  if (start.pid < 0)
    return false;
  const std::string bytes = Utf16ToUtf8(text);
  // A tool that ends early breaks the pipe: with SIGPIPE ignored, as the programs do, that
  // is a failed write.
  const bool written = WriteAllBytes(pipe.WriteEnd(), bytes.data(), bytes.size());
  pipe.CloseWrite();
  const ChildEnd end = WaitForChildProcess(start.pid, kToolTimeoutMs);
  if (end.running) {
    KeepChildProcess(start.pid);
    return written;
  }
  return written && end.ok && end.exitCode == 0;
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
  } else if (!environment.display.empty()) {
    backend.kind = ClipboardBackendKind::X11;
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
    return ReadTool(backend.kind);
  case ClipboardBackendKind::None:
    break;
  }
  return {};
}

ClipboardRead ReadClipboardText() { return ReadClipboardText(ChooseClipboardBackend(ReadClipboardEnvironment())); }

bool WriteClipboardText(const ClipboardBackend& backend, const std::u16string& text) {
  switch (backend.kind) {
  case ClipboardBackendKind::File:
    return WriteFile(backend.filePath, text);
  case ClipboardBackendKind::Wayland:
  case ClipboardBackendKind::X11:
    return WriteTool(backend.kind, text);
  case ClipboardBackendKind::None:
    break;
  }
  return false;
}

bool WriteClipboardText(const std::u16string& text) {
  return WriteClipboardText(ChooseClipboardBackend(ReadClipboardEnvironment()), text);
}

} // namespace zop
