/*
 * Opens the log and statistics files of a run and keeps the previous file's content under an _old
 * name. Both openers share OpenRunFileWithHeader and differ in the label, the functions passed to
 * it and the console notice. The old file is copied first, then the new one is opened, given its
 * header and its line count restarted. The copy goes through a temporary file, so a failed copy
 * does not leave a half-written target.
 */
#include "patterns/RunLogFiles.h"

#include "foundation/FileFacts.h"
#include "foundation/PathUtils.h"
#include "foundation/Text16.h"
#include "patterns/OutputFiles.h"
#include "platform/FileSystem.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/MessageIds.h"
#include "runtime/RunFiles.h"
#include "types/VREntity.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zop {
namespace {

// Bytes per read; a larger file takes several rounds of the copy loop.
constexpr std::size_t kCopyBlockSize = 1024;

// "Created: <time>" and the empty line that ends the header; an unconvertible time is
// said on the console and leaves the time text empty.
std::u16string CreatedLine() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  std::u16string timeText;
  if (::localtime_r(&now, &local))
    timeText = FormatRunTime(local) + u"\n";
  else
    WriteConsoleColored(u"Invalid Arguments for _ctime_s. Error Code: " + ToText(errno) + u"\n",
                        kColourWhite);
  // timeText brings its own line end, so the one added here makes the empty line.
  return u"Created: " + timeText + u"\n";
}

RunFileOpening OpenRunFileWithHeader(CVREntity& entity, const std::u16string& path, const char16_t* label,
                                     bool (*open)(const std::u16string&), void (*writeLine)(const std::u16string&),
                                     void (*restartLineCount)(), bool announce) {
  RunFileOpening opening;
  // The copy must precede open and the header, or it would not hold the old content alone. A
  // failed copy is noted in errorReported but does not stop the new file from being opened.
  opening.errorReported = !KeepOldFile(entity, path);
  if (!open(path)) {
    ReportFileWriteFailure(entity, path);
    opening.errorReported = true;
    return opening;
  }
  const std::u16string full = FullForwardSlashPath(path);
  // Through the console writer, so that the editor's record stream stays whole.
  if (announce)
    WriteConsoleColored(std::u16string(label) + full + u" Created Successful. \n", kColourWhite);
  writeLine(std::u16string(label) + full + u". \n");
  writeLine(CreatedLine());
  // Comes after both header writes, so that they stay out of the restarted count.
  restartLineCount();
  opening.open = true;
  return opening;
}

} // namespace

std::u16string FormatRunTime(const std::tm& time) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The double modulo keeps the table index in range even for a negative field: a tm_wday of -1
  // gives (-1 + 7) % 7 = 6, "Sat". tm_year counts from 1900, so 124 prints as 2024.
  return FormatText("%s %s %02d %02d:%02d:%02d %04d", kDays[(time.tm_wday % 7 + 7) % 7],
                    kMonths[(time.tm_mon % 12 + 12) % 12], time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec,
                    time.tm_year + 1900);
}

RunFileOpening OpenRunLogFile(CVREntity& entity, const std::u16string& path) {
  return OpenRunFileWithHeader(entity, path, u"LogFile ", &OpenLogFile, &WriteLogLine,
                               &RestartLogLineCount, true);
}

RunFileOpening OpenRunStatFile(CVREntity& entity, const std::u16string& path) {
  return OpenRunFileWithHeader(entity, path, u"StatFile ", &OpenStatFile, &WriteStatLine,
                               &RestartStatLineCount, false);
}

bool KeepOldFile(CVREntity& entity, const std::u16string& path) {
  bool isFolder = false;
  // Without an old file there is nothing to keep, which counts as success.
  if (!PathExists(path, isFolder))
    return true;
  // logs/run.txt becomes logs/run_old.txt; a file already there is replaced, so one earlier
  // generation is kept.
  const std::u16string kept = GetPathPart(path, PathPart::DriveAndFolder) +
                            GetPathPart(path, PathPart::BaseName) + u"_old" +
                            GetPathPart(path, PathPart::Extension);
  return CopyFileContents(entity, path, kept);
}

bool CopyFileContents(CVREntity& entity, const std::u16string& source, const std::u16string& target) {
  const int in = ::open(ToNativePath(source).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    entity.CheckFileAccess(source, errno);
    return false;
  }
  // A temporary file beside the target replaces it only when the copy is complete.
  bool opened = false;
  // Together with opened this tells the failures apart afterwards. If the callback never ran, the
  // target could not be opened; id 11 blames the source. Anything else blames the target,
  // including a failure after the callback returned true, when this is still 0.
  int failedId = 0;
  const bool copied = ReplaceFileWhole(ToNativePath(target), [&](int out) {
    opened = true;
    char block[kCopyBlockSize];
    for (;;) {
      const ssize_t n = ::read(in, block, sizeof block);
      // A signal interrupted the read before it delivered any bytes, so it is simply repeated.
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0) {
        failedId = msg::ERR_EXEC_SCRIPT_FILE_11;
        return false;
      }
      // Zero bytes mean end of file; returning true lets the finished copy take the target's
      // place.
      if (n == 0)
        return true;
      if (!WriteAllBytes(out, block, static_cast<std::size_t>(n))) {
        failedId = msg::ERR_EXEC_SCRIPT_FILE_12;
        return false;
      }
    }
  });
  // close may overwrite errno, so the value is saved and put back: ReportFileWriteFailure gets no
  // error number as an argument.
  const int error = errno;
  ::close(in);
  errno = error;
  if (copied)
    return true;
  if (!opened)
    ReportFileWriteFailure(entity, target);
  else if (failedId == msg::ERR_EXEC_SCRIPT_FILE_11)
    entity.ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_11, source, error);
  else
    entity.ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_12, target, error);
  return false;
}

} // namespace zop
