/*
 * Starts other programs for built-in calls and turns what they leave behind into the call's
 * result. Each handler first calls ReapEndedChildren, evaluates its operands into an array of five
 * texts, lets MakeProgram build the child's description from the first two, attaches files where
 * its kind has them, and launches through Start. After that it waits for the child, or hands the
 * pid to KeepChildProcess. Operand, file and start errors end the call with false before there is
 * a child to wait for.
 */
#include "patterns/ShellBuiltins.h"

#include "foundation/CommandLineArguments.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/Text16.h"
#include "foundation/TextFileRead.h"
#include "foundation/TextFileSettings.h"
#include "foundation/Uuid.h"
#include "patterns/BuiltinOperands.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "patterns/RunFactBuiltins.h"
#include "platform/ChildProcess.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/Utf8.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

namespace zop {
namespace {

// Kinds not listed get 0, so EvaluateShellOperands refuses them as soon as they carry an operand.
// The largest count, 5, is also the size of the text array.
std::size_t ShellOperandCount(CommandKind kind) {
  switch (kind) {
  case CommandKind::cmd_shell_execute_redirect_to_stream:
    return 3;
  case CommandKind::cmd_shell_execute_redirect_to_file:
    return 5;
  case CommandKind::cmd_shell_execute_cmdline_wait:
  case CommandKind::cmd_shell_execute_cmdline_no_wait:
    return 2;
  default:
    return 0;
  }
}

// The program as the operands name it: CMD_EXEC's path collapses doubled separators too.
ChildProgram MakeProgram(CommandKind kind, const std::array<std::u16string, 5>& texts) {
  // The separators are treated differently by kind: a path written a\\b with two backslashes
  // becomes a/b for CMD_EXEC but a//b for the others, where each backslash is replaced by itself.
  // PATH is searched for CMD_EXEC only.
  ChildProgram program;
  program.path = texts[0];
  if (kind == CommandKind::cmd_shell_execute_redirect_to_stream) {
    ToForwardSlashes(program.path);
    program.searchPath = true;
  } else {
    program.path = ReplaceAll(program.path, u"\\", u"/");
  }
  program.arguments = SplitWindowsArguments(texts[1]);
  return program;
}

// A negative pid marks a failed start. The message then names the program's path and the system's
// reason, so callers just return false.
bool Start(CRunningBody& body, const ChildProgram& program, pid_t& pid) {
  const ChildStart start = StartChildProcess(program);
  pid = start.pid;
  if (pid >= 0)
    return true;
  MessageLocation location = body.GetSourceLocation();
  location.commandText = program.path;
  location.reason = SystemErrorText(start.error);
  CMessage(msg::ERR_EXEC_ENVIRON_FATAL_1, location).Report();
  return false;
}

// The text as UTF-8 a slice at a time, so that no second copy of a long text exists.
bool WriteUtf8(ChildStreamFile& file, const std::u16string& text) {
  constexpr std::size_t kSlice = 64 * 1024;
  // Only a slice with more text behind it can lose a unit, and such a slice has the full 65536, so
  // size never drops to 0 and the loop moves on. With 65537 units and a high surrogate at index
  // 65535, the slices are 65535 and 2 units long. Converted separately, the halves of a pair would
  // not give the character's UTF-8 form.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t size = std::min(kSlice, text.size() - at);
    // A surrogate pair stays whole.
    if (at + size < text.size() && text[at + size - 1] >= 0xD800 && text[at + size - 1] <= 0xDBFF)
      --size;
    if (!file.Write(Utf16ToUtf8(std::u16string_view(text).substr(at, size))))
      return false;
    at += size;
  }
  return true;
}

// A folder "/a/b" and the prefix INPUT give "/a/b/TEMP/INPUT-$", a fresh UUID and "$". The new
// UUID on each call keeps the files of separate runs apart.
std::u16string TemporaryPath(const std::u16string& installFolder, std::u16string_view prefix) {
  std::u16string path = installFolder;
  if (path.empty() || path.back() != u'/')
    path += u'/';
  return path + u"TEMP/" + std::u16string(prefix) + u"-$" + NewUuidText() + u"$";
}

} // namespace

// All five texts are cleared first, because callers read them by index whatever the kind. The
// count check also keeps the loop inside the array. Evaluation stops at the first operand that
// fails.
bool EvaluateShellOperands(const PatternElement& element, CommandKind kind, const std::vector<PatternOperand>& operands,
                           ExecutionContext& run, std::array<std::u16string, 5>& texts) {
  for (std::u16string& text : texts)
    text.clear();
  if (operands.size() != ShellOperandCount(kind)) {
    ReportParameterCountMismatch(run.body, run.body.GetSourceLocation());
    return false;
  }
  for (std::size_t i = 0; i < operands.size(); ++i)
    if (!EvaluateTextOperand(element, operands[i], kind, run, texts[i]))
      return false;
  return true;
}

// The output file is created before the input file, and both before the child starts, so a failure
// with either of them means that nothing was run.
bool RunProgramWithText(const BuiltinCall& call, BuiltinResult& result) {
  ReapEndedChildren();
  CRunningBody& body = call.run.body;
  std::array<std::u16string, 5> texts;
  if (!EvaluateShellOperands(call.element, call.kind, result.arguments, call.run, texts))
    return false;
  std::u16string folder;
  if (!ReadInstallFolder(body, folder, true))
    return false;
  ChildProgram program = MakeProgram(call.kind, texts);

  // Both files are new and this user's alone: a name planted beforehand is refused.
  const std::u16string outputPath = TemporaryPath(folder, u"OUTPUT");
  ChildStreamFile output = ChildStreamFile::CreateTemporary(outputPath);
  if (!output.IsOpen()) {
    body.ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_10, u"StdOutput - " + outputPath, output.Error());
    return false;
  }
  program.output = output.Descriptor();
  ChildStreamFile input;
  // A reference, so that the swap further down releases the memory of texts[2] itself. An empty
  // text creates no input file and leaves program.input at its default.
  std::u16string& inputText = texts[2];
  if (!inputText.empty()) {
    const std::u16string inputPath = TemporaryPath(folder, u"INPUT");
    input = ChildStreamFile::CreateTemporary(inputPath);
    // The rewind is needed because the child shares the descriptor's file position: without it,
    // reading would begin behind the text just written.
    if (!input.IsOpen() || !WriteUtf8(input, inputText) || !input.Rewind()) {
      // If the file did open, the write or the rewind failed and errno holds the reason; otherwise
      // the file object has kept the error of its creation. errno has to be read before the report
      // can change it.
      const int error = input.IsOpen() ? errno : input.Error();
      body.ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_10, u"StdInput - " + inputPath, error);
      return false;
    }
    if (const FileStatHook& fileStat = call.run.generation.fileStat)
      fileStat(AccessKind::WriteToFile, inputPath);
    program.input = input.Descriptor();
    // The copy is in the file now: its room is free before the output is read.
    std::u16string().swap(inputText);
  }

  pid_t pid = -1;
  if (!Start(body, program, pid))
    return false;
  // The wait comes before the read, since the output file is complete only once the program has
  // ended.
  WaitForChildProcess(pid); // its exit code says nothing here
  std::u16string text;
  int status = 0;
  // An empty or unreadable output is an empty result.
  if (ReadWholeTextFile(text, status, outputPath))
    result.text = std::move(text);
  return true;
}

// The files are opened in the order input, output, error. An input file that cannot be opened
// therefore ends the call before either output file is created.
bool RunProgramWithFiles(const BuiltinCall& call, BuiltinResult& result) {
  ReapEndedChildren();
  CRunningBody& body = call.run.body;
  std::array<std::u16string, 5> texts;
  if (!EvaluateShellOperands(call.element, call.kind, result.arguments, call.run, texts))
    return false;
  ChildProgram program = MakeProgram(call.kind, texts);
  // The path is taken by value because the slashes are changed in place; the files are still
  // opened under the operand's own spelling.
  auto shown = [](std::u16string_view label, std::u16string path) {
    ToForwardSlashes(path);
    return std::u16string(label) + path;
  };
  // Declared outside the blocks below so that the objects still exist when Start uses the
  // descriptors taken from them.
  ChildStreamFile input, output, error;
  if (!texts[2].empty()) {
    input = ChildStreamFile::OpenForReading(texts[2]);
    if (!input.IsOpen()) {
      body.ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_15, shown(u"StdInput - ", texts[2]), input.Error());
      return false;
    }
    program.input = input.Descriptor();
  }
  if (!texts[3].empty()) {
    output = ChildStreamFile::CreateForWriting(texts[3]);
    if (!output.IsOpen()) {
      body.ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_10, shown(u"StdOutput - ", texts[3]), output.Error());
      return false;
    }
    program.output = output.Descriptor();
  }
  if (!texts[4].empty()) {
    error = ChildStreamFile::CreateForWriting(texts[4]);
    if (!error.IsOpen()) {
      body.ReportFileError(msg::ERR_EXEC_SCRIPT_FILE_10, shown(u"StdError - ", texts[4]), error.Error());
      return false;
    }
    program.error = error.Descriptor();
  }
  pid_t pid = -1;
  if (!Start(body, program, pid))
    return false;
  // The exit code is dropped here: once the program was started, the call succeeds whatever code
  // it ends with.
  WaitForChildProcess(pid);
  return true;
}

bool RunCommandLine(const BuiltinCall& call, BuiltinResult& result) {
  ReapEndedChildren();
  std::array<std::u16string, 5> texts;
  if (!EvaluateShellOperands(call.element, call.kind, result.arguments, call.run, texts))
    return false;
  pid_t pid = -1;
  if (!Start(call.run.body, MakeProgram(call.kind, texts), pid))
    return false;
  // The "0" is a fixed text and not an exit code, as the program may still be running at this
  // point.
  if (call.kind == CommandKind::cmd_shell_execute_cmdline_no_wait) {
    KeepChildProcess(pid);
    result.text = u"0";
    return true;
  }
  // A nonzero exit code is a result and not a failure: a program ending with 3 yields the text "3"
  // and true. Only a failed wait makes the call false.
  const ChildEnd end = WaitForChildProcess(pid);
  if (!end.ok)
    return false;
  result.text = ToText(end.exitCode);
  return true;
}

} // namespace zop
