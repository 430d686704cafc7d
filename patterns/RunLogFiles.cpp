#include "patterns/RunLogFiles.h"

#include "foundation/ConsoleOutput.h"
#include "foundation/FileFacts.h"
#include "foundation/PathUtils.h"
#include "foundation/RunFiles.h"
#include "foundation/RunState.h"
#include "patterns/OutputFiles.h"
#include "platform/FileSystem.h"
#include "types/VREntity.h"

#include <cerrno>
#include <cwchar>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace zop {
namespace {

constexpr std::size_t kCopyBlockSize = 1024;

// "Created: <time>" and the empty line that ends the header; an unconvertible time is
// said on the console and leaves the time text empty.
std::wstring CreatedLine() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  std::wstring timeText;
  if (::localtime_r(&now, &local))
    timeText = FormatRunTime(local) + L"\n";
  else
    WriteConsoleColored(L"Invalid Arguments for _ctime_s. Error Code: " + std::to_wstring(errno) + L"\n",
                        kColourWhite);
  return L"Created: " + timeText + L"\n";
}

bool OpenRunFileWithHeader(CVREntity& entity, const std::wstring& path, const wchar_t* label,
                           bool (*open)(const std::wstring&), void (*writeLine)(const std::wstring&),
                           int RunFileState::*lineCount, bool announce) {
  KeepOldFile(entity, path);
  if (!open(path)) {
    ReportFileWriteFailure(entity, path);
    return false;
  }
  const std::wstring full = FullForwardSlashPath(path);
  // Through the console writer, so that the editor's record stream stays whole.
  if (announce)
    WriteConsoleColored(std::wstring(label) + full + L" Created Successful. \n", kColourWhite);
  writeLine(std::wstring(label) + full + L". \n");
  writeLine(CreatedLine());
  std::lock_guard<std::recursive_mutex> lock(MessageLock());
  TheRunFileState().*lineCount = 0;
  return true;
}

bool WriteAllBytes(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

} // namespace

std::wstring FormatRunTime(const std::tm& time) {
  static const wchar_t* const kDays[] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
  static const wchar_t* const kMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                           L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
  wchar_t text[64];
  std::swprintf(text, sizeof text / sizeof text[0], L"%ls %ls %02d %02d:%02d:%02d %04d",
                kDays[(time.tm_wday % 7 + 7) % 7], kMonths[(time.tm_mon % 12 + 12) % 12], time.tm_mday,
                time.tm_hour, time.tm_min, time.tm_sec, time.tm_year + 1900);
  return text;
}

bool OpenRunLogFile(CVREntity& entity, const std::wstring& path) {
  return OpenRunFileWithHeader(entity, path, L"LogFile ", &OpenLogFile, &WriteLogLine,
                               &RunFileState::LogLineCount, true);
}

bool OpenRunStatFile(CVREntity& entity, const std::wstring& path) {
  return OpenRunFileWithHeader(entity, path, L"StatFile ", &OpenStatFile, &WriteStatLine,
                               &RunFileState::StatLineCount, false);
}

bool KeepOldFile(CVREntity& entity, const std::wstring& path) {
  bool isFolder = false;
  if (!PathExists(path, isFolder))
    return true;
  const std::wstring kept = GetPathPart(path, PathPart::DriveAndFolder) +
                            GetPathPart(path, PathPart::BaseName) + L"_old" +
                            GetPathPart(path, PathPart::Extension);
  return CopyFileContents(entity, path, kept);
}

bool CopyFileContents(CVREntity& entity, const std::wstring& source, const std::wstring& target) {
  const int in = ::open(ToNativePath(source).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    entity.CheckFileAccess(source);
    return false;
  }
  // A temporary file beside the target replaces it only when the copy is complete.
  const std::string native = ToNativePath(target);
  std::string temporary = native + ".XXXXXX";
  const int out = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    errno = error;
    ReportFileWriteFailure(entity, target);
    return false;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(out, 0666 & ~mask);

  int failedId = 0;
  char block[kCopyBlockSize];
  for (;;) {
    ssize_t n = ::read(in, block, sizeof block);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      failedId = -700411;
      break;
    }
    if (n == 0)
      break;
    if (!WriteAllBytes(out, block, static_cast<std::size_t>(n))) {
      failedId = -700412;
      break;
    }
  }
  ::close(in);
  if (::close(out) != 0 && failedId == 0)
    failedId = -700412;
  if (failedId == 0 && ::rename(temporary.c_str(), native.c_str()) == 0)
    return true;
  ::unlink(temporary.c_str());
  if (failedId == -700411)
    entity.ReportFileError(-700411, source);
  else
    entity.ReportFileError(-700412, target);
  return false;
}

} // namespace zop
