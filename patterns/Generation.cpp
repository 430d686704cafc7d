// The road from the main script named on the command line to its interpretation: the
// script resolved, the run log and statistics files opened, the script parsed, checked
// and run.
#include "patterns/Generation.h"

#include "foundation/FileFacts.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/Uuid.h"
#include "patterns/EntityLoading.h"
#include "patterns/MainInterpretation.h"
#include "patterns/OutputFolders.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "patterns/RunLogFiles.h"
#include "patterns/SchemaChecks.h"
#include "patterns/SchemaPreparation.h"
#include "platform/FileSystem.h"
#include "platform/ChildProcess.h"
#include "platform/ScratchFolder.h"
#include "platform/Utf8.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/GeneratorMain.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/ReportedFullPath.h"
#include "runtime/RunFiles.h"
#include "runtime/RunState.h"

#include <cstdio>

namespace zop {
namespace {

bool EndsWithZop(std::u16string path) {
  MakeLower(path);
  return path.size() >= 4 && path.compare(path.size() - 4, 4, u".zop") == 0;
}

// The terminal's title names the script; only a terminal understands the sequence.
void SetConsoleTitle(const GenerationRun& run, const std::u16string& title) {
  if (!run.terminal || run.recordMode)
    return;
  std::lock_guard<std::recursive_mutex> lock(MessageLock());
  std::string text = "\x1b]0;" + Utf16ToUtf8(ShowControlCharacters(title)) + "\x07";
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

// "<folder of script>/<folderName>", made absolute and created; "" when that failed.
std::u16string PrepareRunFolder(CRunningBody& body, const std::u16string& script, const char16_t* folderName) {
  std::u16string folder = GetPathPart(script, PathPart::DriveAndFolder) + folderName;
  return MakeAbsolutePath(body, folder) ? folder : std::u16string();
}

} // namespace

bool ResolveMainScriptPath(CRunningBody& loader, const std::u16string& path, const GenerationRun& run,
                           std::u16string& resolved) {
  resolved.clear();
  if (!EndsWithZop(path)) {
    MessageLocation location = loader.GetSourceLocation();
    location.argument = path;
    CMessage(msg::ERR_EXEC_COMMAND_ARG_1, location).Report();
    return false;
  }
  std::u16string forward = path;
  ToForwardSlashes(forward);
  if (!GetReportedFullPath(forward, resolved)) {
    MessageLocation location = loader.GetSourceLocation();
    location.commandText = u"MakeAbsolutePath(" + forward + u")";
    CMessage(msg::ERR_EXEC_ENVIRON_FATAL_1, location).Report();
    return false;
  }

  FileAccessInfo access = QueryFileAccess(resolved);
  if (!access.exists) {
    MessageLocation location;
    location.fileName = GetPathPart(resolved, PathPart::FileName);
    location.path = GetPathPart(resolved, PathPart::DriveAndFolder);
    CMessage(msg::ERR_EXEC_SCRIPT_FILE_1, location).Report();
    std::u16string folder = GetFolderOfPath(resolved);
    ToForwardSlashes(folder);
    bool isFolder = false;
    if (!PathExists(folder, isFolder)) {
      location.folderPath = folder;
      CMessage(msg::ERR_EXEC_SCRIPT_FILE_5, location).Report();
    }
    return false;
  }
  if (access.hasInvalidCharacter) {
    MessageLocation location = loader.GetSourceLocation();
    location.fileName = resolved;
    location.character = std::u16string(1, access.invalidCharacter);
    CMessage(msg::ERR_EXEC_SCRIPT_FILE_4, location).Report();
    return false;
  }
  if (!access.readable && access.writable)
    return false; // nothing to say about a file that can only be written
  // In record mode the editor may start a run on a script it has not saved yet.
  if (GetFileSizeOf(resolved) == 0 && !run.recordMode) {
    loader.ReportFileError(kMsgFileEmpty, resolved);
    return false;
  }
  return true;
}

RunOutcome RunGeneration(CRunningBody& loader, const std::u16string& resolvedPath, GenerationRun& run) {
  SetConsoleTitle(run, GetPathPart(resolvedPath, PathPart::BaseName) + u"    " + resolvedPath);
  const std::u16string fileName = GetPathPart(resolvedPath, PathPart::FileName);
  // A run file that cannot be had is reported, and the run goes on without it.
  RunFileOpening log;
  if (run.writeLogFile) {
    std::u16string folder = PrepareRunFolder(loader, resolvedPath, u"LogFiles");
    log = folder.empty() ? RunFileOpening{.open = false, .errorReported = true}
                         : OpenRunLogFile(loader, folder + u"/" + fileName + u".log.txt");
  }
  ReleaseLogLines(); // after the header, what was said before the log opened
  RunFileOpening stat;
  if (run.writeStatFile) {
    std::u16string folder = PrepareRunFolder(loader, resolvedPath, u"StatFiles");
    stat = folder.empty() ? RunFileOpening{.open = false, .errorReported = true}
                          : OpenRunStatFile(loader, folder + u"/" + fileName + u".stat.txt");
  }
  if (log.errorReported || stat.errorReported)
    run.errorReported = true;
  // Generated files get a dump of their characters while the run keeps a log.
  run.whitespaceDumps = log.open;
  const bool ok = GenerateMainFile(loader, resolvedPath, run);
  // Members staged for archives are done with; the exit hook covers runs that end early.
  RemoveScratchFolder();
  // Programs started without waiting that have ended leave no zombie behind.
  ReapEndedChildren();
  if (run.aborted)
    return RunOutcome::Aborted;
  return ok ? RunOutcome::Succeeded : RunOutcome::Failed;
}

bool GenerateMainFile(CRunningBody& loader, const std::u16string& scriptPath, GenerationRun& run) {
  loader.SetEntityKind(EntityKind::MainScript);
  run.mainScriptFolder = GetPathPart(scriptPath, PathPart::DriveAndFolder);
  ParseTarget target;
  std::unique_ptr<CPatternSchema> main;
  if (!LoadPatternFile(loader, static_cast<int>(EntityKind::MainScript), main, target, scriptPath))
    return false;
  main->SetEntityKind(EntityKind::MainScript);
  run.continueLineMarker = u"${" + NewUuidText() + u"}$";
  std::u16string name;
  if (!CheckSchema(*main, name))
    return false;
  PrepareAsMain(*main);
  ReportParseProgress(target);
  main->SetMainNames(u"", name);
  // From here the program is read only; what the run changes lives in its body.
  CRunningBody body(std::shared_ptr<const CPatternSchema>(std::move(main)));
  run.mainBody = &body;
  LoopStack loops;
  const bool ok = InterpretMain(body, run, loops);
  // Nothing may look into the body once it is gone.
  run.mainBody = nullptr;
  body.Clear();
  return ok;
}

} // namespace zop
