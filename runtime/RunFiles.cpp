#include "runtime/RunFiles.h"

#include "foundation/FileFacts.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <mutex>

namespace zop {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kMaxLinesPerFile = 100000;

constexpr const wchar_t* kAccessKindNames[] = {L"read from file", L"write to file",
                                               L"get from clipboard", L"set to clipboard"};

const wchar_t* AccessKindName(AccessKind kind) {
  return kAccessKindNames[static_cast<int>(kind)];
}

// Latin-1, one byte a character, '?' above U+00FF; a line feed not already preceded by a
// carriage return in the same text becomes CR LF.
std::string ToLatin1Lines(const std::wstring& text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16 + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto unit = static_cast<std::uint32_t>(text[i]);
    if (unit == L'\n') {
      if (i == 0 || text[i - 1] != L'\r')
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

void Put(std::FILE* file, const std::wstring& text) {
  const std::string bytes = ToLatin1Lines(text);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
}

bool OpenRunFile(std::FILE*& file, int& lineCount, const std::wstring& path) {
  Lock lock(MessageLock());
  if (file)
    std::fclose(file);
  file = std::fopen(ToNativePath(path).c_str(), "wb");
  lineCount = 0;
  return file != nullptr;
}

void WriteRunFileLine(std::FILE*& file, int& lineCount, const std::wstring& text,
                      const wchar_t* name) {
  Lock lock(MessageLock());
  if (!file)
    return;
  Put(file, text);
  if (++lineCount > kMaxLinesPerFile) {
    Put(file, L"\n" + std::wstring(name) + L" Exceeds 100000 lines. \n");
    Put(file, L"\n" + std::wstring(name) + L" Is Closing. \n");
    std::fclose(file);
    file = nullptr;
  }
}

// printf's "%10ld": right-aligned in ten characters.
std::wstring Right(const std::wstring& text, std::size_t width) {
  return text.size() < width ? std::wstring(width - text.size(), L' ') + text : text;
}

std::wstring Size10(std::int64_t value) { return Right(std::to_wstring(value), 10); }

} // namespace

bool OpenLogFile(const std::wstring& path) {
  RunFileState& files = TheRunFileState();
  return OpenRunFile(files.logFile, files.LogLineCount, path);
}

bool OpenStatFile(const std::wstring& path) {
  RunFileState& files = TheRunFileState();
  return OpenRunFile(files.statFile, files.StatLineCount, path);
}

void WriteLogLine(const std::wstring& text) {
  RunFileState& files = TheRunFileState();
  WriteRunFileLine(files.logFile, files.LogLineCount, text, L"LogFile");
}

void WriteStatLine(const std::wstring& text) {
  RunFileState& files = TheRunFileState();
  WriteRunFileLine(files.statFile, files.StatLineCount, text, L"StatFile");
}

void WriteFileStat(AccessKind kind, const std::wstring& path) {
  Lock lock(MessageLock());
  if (const FileStatHook& hook = TheRunState().fileStatHook)
    hook(kind, path);
  const std::int64_t size = GetFileSizeOf(path);
  // The path goes in whole, however long the line gets.
  WriteStatLine(Size10(size) + L", " + Right(AccessKindName(kind), 20) + L", " + path + L"\n");
  RunFileState& files = TheRunFileState();
  if (kind == AccessKind::ReadFromFile)
    files.TotalBytesIn += size;
  else if (kind == AccessKind::WriteToFile)
    files.TotalBytesOut += size;
}

void WriteClipboardStat(AccessKind kind, std::int64_t byteCount) {
  Lock lock(MessageLock());
  WriteStatLine(Size10(byteCount) + L", " + Right(AccessKindName(kind), 20) + L"\n");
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
  WriteLogLine(std::wstring(77, L'/'));
  WriteLogLine(L"\r\n");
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
  WriteStatLine(std::wstring(77, L'/'));
  WriteStatLine(L"\r\n");
  WriteStatLine(L"Total Bytes In: " + Size10(files.TotalBytesIn) + L"\nTotalBytesOut: " +
                Size10(files.TotalBytesOut) + L"\n");
  if (files.statFile) {
    std::fclose(files.statFile);
    files.statFile = nullptr;
  }
}

} // namespace zop
