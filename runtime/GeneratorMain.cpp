#include "runtime/GeneratorMain.h"

#include "foundation/BuildStamp.h"
#include "foundation/FileFacts.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/Text16.h"
#include "platform/Process.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/ConsoleWait.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunFiles.h"
#include "runtime/RunState.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace zop {
namespace {

// The exit handler runs after main has returned, so it finds its location here. Built
// before main, so it outlives the handler.
std::optional<MessageLocation> gExitLocation;

// Set under the message lock once the cancel message is counted, so that a run that
// sees it ends with that error.
std::atomic<bool> gCancelRequested{false};

void ExitHandler() {
  {
    std::lock_guard<std::recursive_mutex> lock(MessageLock());
    TheMessageState().cancelReportsOff = true;
  }
  // A process that called exit() in the middle of the run.
  if (!TheRunState().RunReturned && gExitLocation)
    ReportFatal(*gExitLocation, u"Called exit(1) from LexYacc. ");
  std::fflush(stdout);
}

// Reports a cancel request that arrived since the last look and marks the run as
// cancelled; after the exit handler has begun, a request is dropped.
void TakeCancelRequest() {
  if (!TakeCancelSignal())
    return;
  std::lock_guard<std::recursive_mutex> lock(MessageLock());
  if (TheMessageState().cancelReportsOff)
    return;
  BeepOnTerminal();
  {
    CMessage message(msg::ERR_EXEC_ENVIRON_FATAL_4, std::u16string());
    message.Report();
  }
  gCancelRequested.store(true);
}

bool IsCommandShell(const std::u16string& path) {
  std::u16string name = path.substr(path.rfind(u'/') + 1);
  if (EndsWith(name, u".exe"))
    name.resize(name.size() - 4);
  for (const char16_t* shell : {u"sh", u"bash", u"dash", u"zsh", u"ksh", u"mksh", u"fish", u"csh", u"tcsh"})
    if (name == shell)
      return true;
  return false;
}

bool EndsWithProgram(const std::u16string& path, const std::u16string& program) {
  return EndsWith(path, program) || EndsWith(path, program + u".exe");
}

} // namespace

void ReportFatal(MessageLocation location, const std::u16string& reason) {
  location.commandText = reason;
  {
    CMessage message(msg::ERR_EXEC_ENVIRON_FATAL_1, location);
    message.Report();
  }
  WaitForEnter();
}

void InstallExitHandler(const MessageLocation& location) {
  gExitLocation = location;
  std::atexit(&ExitHandler);
}

void FinishRun() {
  // A request that came after the last command still counts in the summary.
  TakeCancelRequest();
  RunState& state = TheRunState();
  const std::u16string elapsed =
      FormatText("elapsed time: %.0lf seconds.\n", std::difftime(std::time(nullptr), state.RunStartTime));
  ReleaseLogLines(); // a run that stopped before its log drops what waited for it
  WriteLogLine(u"\n" + std::u16string(38, u'_') + u"\t" + elapsed + u"\n\n");
  CloseLogFile();
  WriteStatTotals();
  PrintRunSummary();
  if (GeneratorExitCode() != 0)
    WaitForEnter();
}

bool CancelRequested() {
  TakeCancelRequest();
  return gCancelRequested.load();
}

void SetCancelRequested(bool requested) { gCancelRequested.store(requested); }

bool EndsWith(const std::u16string& text, const std::u16string& suffix) {
  return suffix.size() <= text.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void RecognizeParent(const std::u16string& parentPath) {
  RunState& state = TheRunState();
  state.ParentIsEditor = EndsWithProgram(parentPath, u"zopEdit") || EndsWithProgram(parentPath, u"zopRobo");
  state.ParentIsVisualizer = !state.ParentIsEditor && EndsWithProgram(parentPath, u"zopVisualizer");
  state.ParentIsCommandShell =
      !state.ParentIsEditor && !state.ParentIsVisualizer && IsCommandShell(parentPath);
}

std::u16string BannerText() {
  std::u16string text = u"\nzopGen - template-driven text generator\n\n";
  std::u16string executable;
  GetExecutablePath(executable);
  executable = ReplaceAll(executable, u"\\", u"/");
  if (TheRunState().RegressionTestSetting == kYes) {
    text += u"zopGen - Version 10.20.30 Build(9999) on Fri Jan 01 01:02:03 2100\n";
    text += u"       - Executable " + GetPathPart(executable, PathPart::FileName) + u"\n";
    return text;
  }
  int build = 0;
  std::tm buildTime{};
  ParseBuildStamp(build, buildTime, kBuildStamp);
  text += u"zopGen - Version " + std::u16string(kProgramVersion) + u" Build(" + IntToText(build) +
          u") on " + FormatBuildTime(buildTime) + u"\n";
  text += u"       - Executable " + executable + u"\n";
  return text;
}

} // namespace zop
