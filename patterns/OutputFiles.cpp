/*
 * Carries generated text through to a finished file on disk. WriteTextToFile runs the chain: the
 * file name is checked, the folder is made, and CreateOutputFile then asks about an existing file,
 * writes, announces and, when the run wants it, dumps what was written. The prompts share their
 * state through GenerationRun: overwriteAnswer decides whether later files are asked about, and
 * aborted stops them being asked about at all. Failures come back as false, and a system failure
 * must be reported while errno still holds its cause.
 */
#include "patterns/OutputFiles.h"

#include "foundation/FileFacts.h"
#include "foundation/PathUtils.h"
#include "foundation/Text16.h"
#include "foundation/TextFileRead.h"
#include "foundation/TextFileWrite.h"
#include "platform/CharClass.h"
#include "platform/FileSystem.h"
#include "platform/StandardInput.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/GeneratorMain.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/ReportedFullPath.h"
#include "patterns/OutputFolders.h"
#include "runtime/RunFiles.h"
#include "types/VREntity.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace zop {
namespace {

constexpr unsigned char kEscape = 0x1B;

// Reads keys until one of letters (lower case, with their answers), Esc or Enter comes;
// 0 at the end of input.
int ReadAnswer(std::initializer_list<std::pair<char, int>> letters) {
  // A key that is neither listed nor Esc or Enter is dropped and the wait goes on, so N at the
  // prompt before the run does nothing.
  for (;;) {
    int key = ReadPromptKey();
    // A negative key means either end of input or a cancel request, so CancelRequested tells them
    // apart. The 0 for end of input is no answer in itself; each caller turns it into its own
    // cautious choice.
    if (key < 0)
      return CancelRequested() ? kOverwriteCanceled : 0;
    if (key == kEscape)
      return kOverwriteAbort;
    // A terminal in raw mode sends CR for Enter, while redirected text usually ends its lines with
    // LF.
    if (key == '\r' || key == '\n')
      return kOverwriteAll;
    // Folds capitals by the ASCII distance of 32, so 'Y' (89) becomes 'y' (121) and the callers
    // list lower case only.
    if (key >= 'A' && key <= 'Z')
      key += 'a' - 'A';
    for (const auto& [letter, answer] : letters)
      if (key == letter)
        return answer;
  }
}

void WriteYellow(const std::u16string& text) {
  FlushStreamToConsole(text, kColourYellow, nullptr, kNoCommandKind);
}

// One byte a unit, '?' above U+00FF.
void AppendLatin1(std::string& bytes, const std::u16string& text) {
  for (char16_t unit : text)
    bytes.push_back(static_cast<std::uint32_t>(unit) <= 0xFF ? static_cast<char>(unit) : '?');
}

std::u16string DumpText(const std::u16string& text) {
  std::u16string dump;
  int lineCount = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    dump += ToText(i);
    dump += u' ';
    if (c == u'\r') {
      dump += u"CARRIAGE RETURN";
    } else if (c == u'\n') {
      // Only a line feed advances the count, so a CR LF pair is one line and a lone CR is none.
      dump += u"NEW LINE -------------------- LINE " + ToText(++lineCount);
    } else if (c == u'\t') {
      dump += u"TAB";
    } else if (c == u' ') {
      // The named characters have to be tested before the general white space and control test
      // below, which would otherwise take them as OTHER WHITESPACE.
      dump += u"BLANK";
    } else if (IsWhiteSpaceUnit(c) || IsControlUnit(c)) {
      dump += u"OTHER WHITESPACE ";
      dump += c;
      dump += u' ';
      // Pads to two places with a blank, not a zero: U+000B is written as " B".
      dump += FormatText("%2X", static_cast<unsigned>(c));
    } else {
      dump += c;
    }
    dump += u"\r\n";
  }
  return dump;
}

// Writes bytes whole or not at all; errno tells the failure.
bool WriteFileWhole(const std::u16string& path, const std::string& bytes) {
  return ReplaceFileWhole(ToNativePath(path),
                          [&](int fd) { return WriteAllBytes(fd, bytes.data(), bytes.size()); });
}

} // namespace

int ReadPromptKey() { return ReadKeyFromStandardInput(&CancelRequested, kCancelCheckMilliseconds); }

int ConfirmOverwrite(GenerationRun& run) {
  WriteYellow(u"This ZOP script might overwrite some files!\n"
              u"\n"
              u"Press key [Esc] to abort.\n"
              u"Press key [A] to be ask for each file to overwrite.\n"
              u"Press key [Enter] to overwrite all files without being ask.\n");
  int answer = ReadAnswer({{'a', kOverwriteAsk}});
  // A cancel returns before the answer is stored, so run.overwriteAnswer keeps its earlier value.
  if (answer == kOverwriteCanceled)
    return answer;
  // With input at its end, choosing to ask means that each existing file meets the same end of
  // input later and is kept with a warning.
  if (answer == 0) {
    answer = kOverwriteAsk;
    WriteYellow(u"No answer on standard input: existing files are not overwritten.\n");
  }
  run.overwriteAnswer = answer;
  return answer;
}

int ConfirmOverwriteFile(GenerationRun& run, const std::u16string& path, CVREntity& entity) {
  WriteYellow(u"\n"
              u"Do you agree to overwrite this file?\n" +
              path +
              u"\n"
              u"\n"
              u"Press key [Esc] to abort.\n"
              u"Press key [Y] for YES to overwrite.\n"
              u"Press key [N] for NO to not overwrite.\n"
              u"Press key [Enter] to overwrite all files without being ask anymore.\n");
  // Y gives kOverwriteAsk, not kOverwriteAll: this file is replaced and the run goes on asking for
  // the next one.
  int answer = ReadAnswer({{'y', kOverwriteAsk}, {'n', kOverwriteSkip}});
  if (answer == kOverwriteCanceled)
    return answer;
  if (answer == 0) {
    // The run must not pass for complete: each file left as it was is a warning.
    answer = kOverwriteSkip;
    // Keeps the entity's place in the script but names the output file that was left as it was.
    MessageLocation location = entity.GetSourceLocation();
    location.fileName = path;
    CMessage(msg::WARN_EXEC_SCRIPT_FILE_17, location).Report();
  }
  // Storing kOverwriteAll here is what ends the asking, since AskBeforeReplacing prompts only
  // while the answer is kOverwriteAsk.
  run.overwriteAnswer = answer;
  return answer;
}

ReplaceAnswer AskBeforeReplacing(GenerationRun& run, const std::u16string& path, CVREntity& entity) {
  if (run.aborted)
    return ReplaceAnswer::Abort;
  bool isFolder = false;
  // The disk is looked at last, only when a prompt is still possible. Any stored answer other than
  // kOverwriteAsk counts as consent to replace.
  if (!run.askBeforeOverwrite || run.overwriteAnswer != kOverwriteAsk || !PathExists(path, isFolder))
    return ReplaceAnswer::Replace;
  const int answer = ConfirmOverwriteFile(run, path, entity);
  if (answer == kOverwriteAbort) {
    run.aborted = true;
    return ReplaceAnswer::Abort;
  }
  // No holds for one file only. If kOverwriteSkip stayed in the run, the test above would read it
  // as "do not ask" and the next existing file would be replaced without a prompt.
  if (answer == kOverwriteSkip) {
    run.overwriteAnswer = kOverwriteAsk;
    return ReplaceAnswer::Keep;
  }
  // What is left is a cancel, Y or Enter; the last two both replace. A cancel does not mark the
  // run aborted.
  return answer == kOverwriteCanceled ? ReplaceAnswer::Canceled : ReplaceAnswer::Replace;
}

void AnnounceWrittenFile(const std::u16string& path) {
  const std::u16string announcement =
      u"\nFile: " + FullForwardSlashPath(path) + u"\n\nCreated Successfully. \n\n";
  FlushStreamToConsole(announcement, kColourWhite, nullptr, kNoCommandKind);
  WriteLogLine(announcement);
}

bool CreateOutputFile(CVREntity& entity, GenerationRun& run, TextEncoding encoding, bool byteOrderMark,
                      const std::u16string& text, const std::u16string& path) {
  // A device, pipe or socket is refused before anyone is asked: writing one may block.
  if (IsSpecialFile(path)) {
    entity.RefuseNotRegularOutput(path);
    return false;
  }
  switch (AskBeforeReplacing(run, path, entity)) {
  // A kept file counts as success, but returns before the write, the announcement and the dump.
  case ReplaceAnswer::Keep: return true;
  case ReplaceAnswer::Canceled:
  case ReplaceAnswer::Abort: return false;
  case ReplaceAnswer::Replace: break;
  }

  CTextFileWrite file(encoding, byteOrderMark, path);
  bool switchedToUtf8 = false;
  if (!file.WriteAll(text, switchedToUtf8, &entity))
    return false;
  // The text went out as UTF-8 instead of ANSI. That is only a warning: the file is written and is
  // announced like any other.
  if (switchedToUtf8) {
    MessageLocation location = entity.GetSourceLocation();
    location.fileName = path;
    location.patternEncoding = u"ANSI";
    location.fileEncoding = u"UTF-8";
    CMessage warning(msg::WARN_EXEC_SCRIPT_FILE_16, location);
    warning.Report();
  }

  AnnounceWrittenFile(path);
  // The file is written: a dump that fails is reported, and the run goes on.
  if (run.whitespaceDumps && !WriteWhitespaceDump(entity, path))
    run.errorReported = true;
  return true;
}

// Reads the file back instead of taking the text in memory, so the dump shows what a reader gets
// from the disk. A cancel request also gives false, which CreateOutputFile records as an error of
// the run.
bool WriteWhitespaceDump(CVREntity& entity, const std::u16string& path) {
  if (CancelRequested())
    return false;
  std::u16string text;
  // An empty file reads as an error; its dump is simply empty.
  if (GetFileSizeOf(path) != 0) {
    CTextFileRead reader(path);
    int status = 0;
    if (!reader.ReadAll(text, status, &entity))
      return false;
  }
  std::string bytes;
  AppendLatin1(bytes, DumpText(text));
  const std::u16string dumpPath = path + u".dump";
  // Nothing may come between a failed write and its report, because another call could change
  // errno.
  if (WriteFileWhole(dumpPath, bytes))
    return true;
  ReportFileWriteFailure(entity, dumpPath);
  return false;
}

void ReportFileWriteFailure(CVREntity& entity, const std::u16string& path) {
  entity.OpenOutputFile(path, errno);
}

bool CheckOutputFileName(CVREntity& entity, const std::u16string& path) {
  char16_t invalid = 0;
  char16_t inFolder = 0;
  // True does not mean that the whole path is valid. When the folder holds an invalid character
  // too, MakeAbsolutePath reports it, so the user gets one message and not two.
  if (!FindInvalidNameCharacter(GetPathPart(path, PathPart::FileName), invalid) ||
      FindInvalidNameCharacter(GetPathPart(path, PathPart::DriveAndFolder), inFolder))
    return true;
  MessageLocation location = entity.GetSourceLocation();
  std::u16string full;
  // Falls back to the path as given when no full path can be had, so the message still names a
  // file.
  location.fileName = ToForwardSlashPath(GetReportedFullPath(path, full) ? full : path);
  location.character = std::u16string(1, invalid);
  CMessage(msg::ERR_EXEC_SCRIPT_FILE_4, location).Report();
  return false;
}

std::u16string FullForwardSlashPath(const std::u16string& path) {
  std::u16string full;
  if (!GetReportedFullPath(path, full))
    full = path;
  return GetPathPart(full, PathPart::PathWithoutDrive);
}


// The name is checked before any folder is made, so a bad name leaves nothing behind. encoding
// must hold a TextEncoding value, as it is cast without a check.
bool WriteTextToFile(CVREntity& entity, const std::u16string& text, int encoding, bool byteOrderMark,
                     const std::u16string& path, GenerationRun& run) {
  if (!CheckOutputFileName(entity, path))
    return false;
  std::u16string folder = GetPathPart(path, PathPart::DriveAndFolder);
  // Lives until the function returns: each early return below removes the folders made here,
  // unless something has been put in them.
  CreatedFolders created;
  // Turns folder into an absolute path, but the file is still written to path as given; the call
  // serves to make the folder exist.
  if (!MakeAbsolutePath(entity, folder, &created))
    return false;
  // The file's dump comes with a successful write.
  if (!CreateOutputFile(entity, run, static_cast<TextEncoding>(encoding), byteOrderMark, text, path))
    return false;
  // Must come after the write has succeeded, since it makes the destructor leave the folders in
  // place.
  created.Keep();
  return true;
}

} // namespace zop
