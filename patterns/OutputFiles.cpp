#include "patterns/OutputFiles.h"

#include "foundation/FileFacts.h"
#include "foundation/PathUtils.h"
#include "foundation/TextFileRead.h"
#include "foundation/TextFileWrite.h"
#include "platform/CharClass.h"
#include "platform/FileSystem.h"
#include "platform/Terminal.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/GeneratorMain.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/ReportedFullPath.h"
#include "runtime/RunFiles.h"
#include "runtime/RunState.h"
#include "types/VREntity.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <sstream>
#include <utility>

namespace zop {
namespace {

constexpr unsigned char kEscape = 0x1B;

// How often a wait for a key looks for a cancel request.
constexpr int kCancelCheckMilliseconds = 100;

// Reads keys until one of letters (lower case, with their answers), Esc or Enter comes;
// 0 at the end of input.
int ReadAnswer(std::initializer_list<std::pair<char, int>> letters) {
  for (;;) {
    int key = ReadPromptKey();
    if (key < 0)
      return CancelRequested() ? kOverwriteCanceled : 0;
    if (key == kEscape)
      return kOverwriteAbort;
    if (key == '\r' || key == '\n')
      return kOverwriteAll;
    if (key >= 'A' && key <= 'Z')
      key += 'a' - 'A';
    for (const auto& [letter, answer] : letters)
      if (key == letter)
        return answer;
  }
}

void WriteYellow(const std::wstring& text) {
  std::wostringstream stream;
  stream << text;
  FlushStreamToConsole(stream, kColourYellow, nullptr, kNoCommandKind);
}

// One byte a unit, '?' above U+00FF.
void AppendLatin1(std::string& bytes, const std::wstring& text) {
  for (wchar_t unit : text)
    bytes.push_back(static_cast<std::uint32_t>(unit) <= 0xFF ? static_cast<char>(unit) : '?');
}

std::wstring DumpText(const std::wstring& text) {
  std::wstring dump;
  int lineCount = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    dump += std::to_wstring(i);
    dump += L' ';
    if (c == L'\r') {
      dump += L"CARRIAGE RETURN";
    } else if (c == L'\n') {
      dump += L"NEW LINE -------------------- LINE " + std::to_wstring(++lineCount);
    } else if (c == L'\t') {
      dump += L"TAB";
    } else if (c == L' ') {
      dump += L"BLANK";
    } else if (IsWhiteSpaceUnit(c) || IsControlUnit(c)) {
      wchar_t code[16];
      std::swprintf(code, sizeof code / sizeof code[0], L"%2X", static_cast<unsigned>(c));
      dump += L"OTHER WHITESPACE ";
      dump += c;
      dump += L' ';
      dump += code;
    } else {
      dump += c;
    }
    dump += L"\r\n";
  }
  return dump;
}

// Writes bytes whole or not at all; errno tells the failure.
bool WriteFileWhole(const std::wstring& path, const std::string& bytes) {
  return ReplaceFileWhole(ToNativePath(path),
                          [&](int fd) { return WriteAllBytes(fd, bytes.data(), bytes.size()); });
}

} // namespace

int ReadPromptKey() { return ReadKeyFromStandardInput(&CancelRequested, kCancelCheckMilliseconds); }

int ConfirmOverwrite(GenerationRun& run) {
  WriteYellow(L"This ZOP script might overwrite some files!\n"
              L"\n"
              L"Press key [Esc] to abort.\n"
              L"Press key [A] to be ask for each file to overwrite.\n"
              L"Press key [Enter] to overwrite all files without being ask.\n");
  int answer = ReadAnswer({{'a', kOverwriteAsk}});
  if (answer == kOverwriteCanceled)
    return answer;
  if (answer == 0) {
    answer = kOverwriteAsk;
    WriteYellow(L"No answer on standard input: existing files are not overwritten.\n");
  }
  run.overwriteAnswer = answer;
  return answer;
}

int ConfirmOverwriteFile(GenerationRun& run, const std::wstring& path) {
  WriteYellow(L"\n"
              L"Do you agree to overwrite this file?\n" +
              path +
              L"\n"
              L"\n"
              L"Press key [Esc] to abort.\n"
              L"Press key [Y] for YES to overwrite.\n"
              L"Press key [N] for NO to not overwrite.\n"
              L"Press key [Enter] to overwrite all files without being ask anymore.\n");
  int answer = ReadAnswer({{'y', kOverwriteAsk}, {'n', kOverwriteSkip}});
  if (answer == kOverwriteCanceled)
    return answer;
  if (answer == 0) {
    // The run must not pass for complete: each file left as it was counts as a warning.
    answer = kOverwriteSkip;
    WriteYellow(L"No answer on standard input: " + path + L" is not overwritten.\n");
    CountWarning();
  }
  run.overwriteAnswer = answer;
  return answer;
}

bool CreateOutputFile(CVREntity& entity, GenerationRun& run, TextEncoding encoding, bool byteOrderMark,
                      const std::wstring& text, const std::wstring& path) {
  bool isFolder = false;
  if (run.askBeforeOverwrite && run.overwriteAnswer == kOverwriteAsk && PathExists(path, isFolder)) {
    const int answer = ConfirmOverwriteFile(run, path);
    if (answer == kOverwriteAbort) {
      std::fflush(nullptr);
      std::exit(1);
    }
    if (answer == kOverwriteSkip) {
      run.overwriteAnswer = kOverwriteAsk;
      return true;
    }
    if (answer == kOverwriteCanceled)
      return false;
  }

  CTextFileWrite file(encoding, byteOrderMark, path);
  bool switchedToUtf8 = false;
  if (!file.WriteAll(text, switchedToUtf8, &entity))
    return false;
  if (switchedToUtf8) {
    MessageLocation location = entity.GetSourceLocation();
    location.fileName = path;
    location.patternEncoding = L"ANSI";
    location.fileEncoding = L"UTF-8";
    CMessage warning(msg::WARN_EXEC_SCRIPT_FILE_16, location);
    warning.Report();
  }

  const std::wstring announcement =
      L"\nFile: " + FullForwardSlashPath(path) + L"\n\nCreated Successfully. \n\n";
  std::wostringstream stream;
  stream << announcement;
  FlushStreamToConsole(stream, kColourWhite, nullptr, kNoCommandKind);
  WriteLogLine(announcement);

  if (run.whitespaceDumps)
    WriteWhitespaceDump(entity, path);
  return true;
}

bool WriteWhitespaceDump(CVREntity& entity, const std::wstring& path) {
  if (CancelRequested())
    return false;
  std::wstring text;
  // An empty file reads as an error; its dump is simply empty.
  if (GetFileSizeOf(path) != 0) {
    CTextFileRead reader(path);
    int status = 0;
    if (!reader.ReadAll(text, status, &entity))
      return false;
  }
  std::string bytes;
  AppendLatin1(bytes, DumpText(text));
  const std::wstring dumpPath = path + L".dump";
  if (WriteFileWhole(dumpPath, bytes))
    return true;
  ReportFileWriteFailure(entity, dumpPath);
  return false;
}

void ReportFileWriteFailure(CVREntity& entity, const std::wstring& path) {
  entity.OpenOutputFile(path, errno);
}

std::wstring FullForwardSlashPath(const std::wstring& path) {
  std::wstring full;
  if (!GetReportedFullPath(path, full))
    full = path;
  return GetPathPart(full, PathPart::PathWithoutDrive);
}


} // namespace zop
