/*
 * Writes the run log and the statistics file through one shared path for opening, converting and
 * writing, with the handles, line counts and byte totals kept in TheRunFileState(). Writing
 * happens under MessageLock(), whose recursion lets the functions here call one another while
 * holding it. A write that passes the line limit closes its file and nulls the handle, so later
 * writes find no file and return. Log lines go to memory instead while holding is on and no log is
 * open.
 */
#include "runtime/RunFiles.h"

#include "foundation/FileFacts.h"
#include "foundation/Text16.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <mutex>

namespace zop {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Counts texts, not line feeds: one text with several line ends adds one. The notice in
// WriteRunFileLine spells this number out, so change both together.
constexpr int kMaxLinesPerFile = 100000;

// Indexed by the numeric value of AccessKind, so the order here must follow the enum's.
constexpr const char16_t* kAccessKindNames[] = {u"read from file", u"write to file",
                                               u"get from clipboard", u"set to clipboard"};

const char16_t* AccessKindName(AccessKind kind) {
  return kAccessKindNames[static_cast<int>(kind)];
}

// Latin-1, one byte a character, '?' above U+00FF; a line feed not already preceded by a
// carriage return in the same text becomes CR LF.
std::string ToLatin1Lines(const std::u16string& text) {
  std::string bytes;
  // Leaves room for one added CR in sixteen characters: 1600 characters reserve 1702 bytes. More
  // line feeds than that just make the string grow.
  bytes.reserve(text.size() + text.size() / 16 + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto unit = static_cast<std::uint32_t>(text[i]);
    if (unit == u'\n') {
      if (i == 0 || text[i - 1] != u'\r')
        bytes.push_back('\r');
      bytes.push_back('\n');
    } else if (unit <= 0xFF) {
      bytes.push_back(static_cast<char>(unit));
    } else {
      bytes.push_back('?');
      // A surrogate pair is one character.
      if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
          text[i + 1] <= 0xDFFF)
        ++i;
    }
  }
  return bytes;
}

void Put(std::FILE* file, const std::u16string& text) {
  const std::string bytes = ToLatin1Lines(text);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
}

bool OpenRunFile(std::FILE*& file, int& lineCount, const std::u16string& path) {
  Lock lock(MessageLock());
  if (file)
    std::fclose(file);
  // Binary mode, as ToLatin1Lines has already written the CRs; text mode on Windows would add a
  // second one.
  file = std::fopen(ToNativePath(path).c_str(), "wb");
  lineCount = 0;
  return file != nullptr;
}

// The handle comes by reference so that closing at the limit also clears it in the shared state.
void WriteRunFileLine(std::FILE*& file, int& lineCount, const std::u16string& text,
                      const char16_t* name) {
  Lock lock(MessageLock());
  if (!file)
    return;
  Put(file, text);
  // The text is written before it is counted, so number 100000 leaves the file open and number
  // 100001 still goes out whole ahead of the notices.
  if (++lineCount > kMaxLinesPerFile) {
    Put(file, u"\n" + std::u16string(name) + u" Exceeds 100000 lines. \n");
    Put(file, u"\n" + std::u16string(name) + u" Is Closing. \n");
    std::fclose(file);
    file = nullptr;
  }
}

// printf's "%10ld": right-aligned in ten characters.
std::u16string Right(const std::u16string& text, std::size_t width) {
  // A longer text comes back uncut, so a large number widens its column instead of losing digits.
  return text.size() < width ? std::u16string(width - text.size(), u' ') + text : text;
}

std::u16string Size10(std::int64_t value) { return Right(ToText(value), 10); }

} // namespace

bool OpenLogFile(const std::u16string& path) {
  RunFileState& files = TheRunFileState();
  return OpenRunFile(files.logFile, files.LogLineCount, path);
}

bool OpenStatFile(const std::u16string& path) {
  RunFileState& files = TheRunFileState();
  return OpenRunFile(files.statFile, files.StatLineCount, path);
}

void WriteLogLine(const std::u16string& text) {
  Lock lock(MessageLock());
  RunFileState& files = TheRunFileState();
  // Once the log is open, lines go straight to it even while holding is on; that is how its header
  // gets in ahead of the held lines.
  if (!files.logFile && files.holdingLogLines) {
    files.heldLogLines.push_back(text);
    return;
  }
  WriteRunFileLine(files.logFile, files.LogLineCount, text, u"LogFile");
}

bool LogFileOpen() { return TheRunFileState().logFile != nullptr; }

void RestartLogLineCount() {
  Lock lock(MessageLock());
  TheRunFileState().LogLineCount = 0;
}

void RestartStatLineCount() {
  Lock lock(MessageLock());
  TheRunFileState().StatLineCount = 0;
}

void HoldLogLines() {
  Lock lock(MessageLock());
  RunFileState& files = TheRunFileState();
  files.holdingLogLines = true;
  files.heldLogLines.clear();
}

void ReleaseLogLines() {
  Lock lock(MessageLock());
  RunFileState& files = TheRunFileState();
  // Must be cleared before the loop: with no log open, WriteLogLine would otherwise put the lines
  // back into the held list.
  files.holdingLogLines = false;
  std::vector<std::u16string> held;
  held.swap(files.heldLogLines);
  for (const std::u16string& text : held)
    WriteLogLine(text);
}

void WriteStatLine(const std::u16string& text) {
  RunFileState& files = TheRunFileState();
  WriteRunFileLine(files.statFile, files.StatLineCount, text, u"StatFile");
}

void WriteFileStat(AccessKind kind, const std::u16string& path) {
  Lock lock(MessageLock());
  if (const FileStatHook& hook = TheRunState().fileStatHook)
    hook(kind, path);
  const std::int64_t size = GetFileSizeOf(path);
  // The path goes in whole, however long the line gets.
  WriteStatLine(Size10(size) + u", " + Right(AccessKindName(kind), 20) + u", " + path + u"\n");
  RunFileState& files = TheRunFileState();
  if (kind == AccessKind::ReadFromFile)
    files.TotalBytesIn += size;
  else if (kind == AccessKind::WriteToFile)
    files.TotalBytesOut += size;
}

void WriteClipboardStat(AccessKind kind, std::int64_t byteCount) {
  Lock lock(MessageLock());
  WriteStatLine(Size10(byteCount) + u", " + Right(AccessKindName(kind), 20) + u"\n");
  RunFileState& files = TheRunFileState();
  if (kind == AccessKind::GetFromClipboard)
    files.TotalBytesIn += byteCount;
  else if (kind == AccessKind::SetToClipboard)
    files.TotalBytesOut += byteCount;
}

void CloseLogFile() {
  Lock lock(MessageLock());
  RunFileState& files = TheRunFileState();
  if (!files.logFile)
    return;
  WriteLogLine(std::u16string(77, u'/'));
  // Passes through unchanged, since its line feed already has a CR before it.
  WriteLogLine(u"\r\n");
  if (files.logFile) { // unless the line limit closed it just now
    std::fclose(files.logFile);
    files.logFile = nullptr;
  }
}

void WriteStatTotals() {
  Lock lock(MessageLock());
  RunFileState& files = TheRunFileState();
  if (!files.statFile)
    return;
  WriteStatLine(std::u16string(77, u'/'));
  WriteStatLine(u"\r\n");
  WriteStatLine(u"Total Bytes In: " + Size10(files.TotalBytesIn) + u"\nTotalBytesOut: " +
                Size10(files.TotalBytesOut) + u"\n");
  // The three writes above count towards the limit too and may have closed the file.
  if (files.statFile) {
    std::fclose(files.statFile);
    files.statFile = nullptr;
  }
}

} // namespace zop
