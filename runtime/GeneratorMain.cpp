#include "runtime/GeneratorMain.h"

#include "foundation/BuildStamp.h"
#include "foundation/FileFacts.h"
#include "foundation/PathUtils.h"
#include "foundation/StringUtils.h"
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
#include <thread>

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
    TheMessageState().listenerOff = true;
  }
  // A process that called exit() in the middle of the run.
  if (!TheRunState().RunReturned && gExitLocation)
    ReportFatal(*gExitLocation, L"Called exit(1) from LexYacc. ");
  std::fflush(stdout);
}

void CancelListenerThread() {
  while (WaitForCancelSignal()) {
    std::lock_guard<std::recursive_mutex> lock(MessageLock());
    if (TheMessageState().listenerOff)
      continue;
    BeepOnTerminal();
    {
      CMessage message(msg::ERR_EXEC_ENVIRON_FATAL_4, std::wstring());
      message.Report();
    }
    gCancelRequested.store(true);
  }
}

bool IsCommandShell(const std::wstring& path) {
  std::wstring name = path.substr(path.rfind(L'/') + 1);
  if (EndsWith(name, L".exe"))
    name.resize(name.size() - 4);
  for (const wchar_t* shell : {L"sh", L"bash", L"dash", L"zsh", L"ksh", L"mksh", L"fish", L"csh", L"tcsh"})
    if (name == shell)
      return true;
  return false;
}

bool EndsWithProgram(const std::wstring& path, const std::wstring& program) {
  return EndsWith(path, program) || EndsWith(path, program + L".exe");
}

} // namespace

void ReportFatal(MessageLocation location, const std::wstring& reason) {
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
  RunState& state = TheRunState();
  wchar_t elapsed[128];
  std::swprintf(elapsed, 128, L"elapsed time: %.0lf seconds.\n",
                std::difftime(std::time(nullptr), state.RunStartTime));
  WriteLogLine(L"\n" + std::wstring(38, L'_') + L"\t" + elapsed + L"\n\n");
  CloseLogFile();
  WriteStatTotals();
  PrintRunSummary();
  if (GeneratorExitCode() != 0)
    WaitForEnter();
}

void StartCancelListener() { std::thread(&CancelListenerThread).detach(); }

bool CancelRequested() { return gCancelRequested.load(); }

void SetCancelRequested(bool requested) { gCancelRequested.store(requested); }

bool EndsWith(const std::wstring& text, const std::wstring& suffix) {
  return suffix.size() <= text.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void RecognizeParent(const std::wstring& parentPath) {
  RunState& state = TheRunState();
  state.ParentIsEditor = EndsWithProgram(parentPath, L"zopEdit") || EndsWithProgram(parentPath, L"zopRobo");
  state.ParentIsVisualizer = !state.ParentIsEditor && EndsWithProgram(parentPath, L"zopVisualizer");
  state.ParentIsCommandShell =
      !state.ParentIsEditor && !state.ParentIsVisualizer && IsCommandShell(parentPath);
}

std::wstring BannerText() {
  std::wstring text = L"\nzopGen - template-driven text generator\n\n";
  std::wstring executable;
  GetExecutablePath(executable);
  executable = ReplaceAll(executable, L"\\", L"/");
  if (TheRunState().RegressionTestSetting == kYes) {
    text += L"zopGen - Version 10.20.30 Build(9999) on Fri Jan 01 01:02:03 2100\n";
    text += L"       - Executable " + GetPathPart(executable, PathPart::FileName) + L"\n";
    return text;
  }
  int build = 0;
  std::tm buildTime{};
  ParseBuildStamp(build, buildTime, kBuildStamp);
  text += L"zopGen - Version " + std::wstring(kProgramVersion) + L" Build(" + IntToText(build) +
          L") on " + FormatBuildTime(buildTime) + L"\n";
  text += L"       - Executable " + executable + L"\n";
  return text;
}

} // namespace zop
