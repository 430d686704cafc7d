#include "apps/zopGen/GeneratorProgram.h"

#include "foundation/PathUtils.h"
#include "patterns/GenerationRun.h"
#include "patterns/PatternSchema.h"
#include "platform/Process.h"
#include "platform/Utf8.h"
#include "runtime/CommandLine.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/ConsoleWait.h"
#include "runtime/GeneratorMain.h"
#include "runtime/GeneratorTextFiles.h"
#include "runtime/Message.h"
#include "runtime/MessageParameters.h"
#include "runtime/ParameterTable.h"
#include "runtime/RunState.h"
#include "variables/HeldSchema.h"

#include <cstdio>
#include <ctime>
#include <memory>

namespace zop {

bool GenerateFromMainScript(const std::wstring& mainScript) {
  CPatternSchema schema;
  std::wstring resolved;
  if (!ResolveMainScriptPath(schema, mainScript, resolved))
    return false;
  return RunGeneration(schema, resolved);
}

MessageLocation StartUpLocation() {
  CPatternSchema schema;
  return schema.GetSourceLocation();
}

bool RunFromCommandLine(const std::vector<std::wstring>& arguments, const MainScriptRun& run,
                        const MessageLocation& location) {
  std::vector<std::wstring> given;
  for (const std::wstring& argument : arguments)
    if (!argument.empty())
      given.push_back(argument);

  CommandLineValues values;
  std::wstring mainScript = ReadCommandLine(given, location, values);
  if (mainScript == L"error")
    return false;

  RunState& state = TheRunState();
  if (mainScript.empty()) {
    state.UsageShown = true;
    WriteConsoleColored(L"\nPlease run zopGen.exe by double click on a ZOP main script file *.zop."
                        L"\nzopEdit.exe is used to create and edit ZOP main script files *.zop as "
                        L"part of zopEdit projects.\n",
                        kColourWhite);
    WaitForEnter();
    return true;
  }

  state.AskBeforeOverwrite = values.overwrite != L"yes";
  state.ConsoleHidden = values.hidden == L"yes";
  state.VisualizerWindowText = values.handleVisualizer;
  // The console window would be re-parented under the editor here; a terminal has none.

  std::wstring shown = state.RegressionTestSetting == kYes
                           ? GetPathPart(mainScript, PathPart::PathWithoutDrive)
                           : mainScript;
  WriteConsoleColored(L"       - Main Script: " + shown + L"\n\n", kColourWhite);
  return run(mainScript);
}

bool RunGenerator(const std::vector<std::wstring>& arguments, const MainScriptRun& run,
                  const MessageLocation& location) {
  RunState& state = TheRunState();
  InitMessageParameters();
  state.RunStartTime = state.DurationMark = std::time(nullptr);
  // A terminal always counts as the console window, so the run always goes on.
  ReadEnvironmentParameters();
  WriteConsoleColored(BannerText(), kColourWhite);
  bool result = RunFromCommandLine(arguments, run, location);
  if (!state.UsageShown)
    FinishRun();
  state.CommandLineRunResult = result;
  state.RunReturned = true;
  return result;
}

int GeneratorProgram(int argc, char** argv, const MainScriptRun& run) {
  // Before any thread exists, so that only the listener takes the cancel signal.
  BlockCancelSignal();
  IgnoreBrokenPipe();
  InstallInterruptCleanup();
  SetHeldSchemaFactory(std::make_shared<CSchemaFactory>());
  InstallGeneratorTextFileSettings();
  const MessageLocation location = StartUpLocation();
  InstallExitHandler(location);

  std::wstring parent;
  if (!ReadParentProgramPath(parent))
    std::fputs("FATAL ERROR: Failure to get parent process name. \n", stderr);
  RecognizeParent(parent);
  const RunState& state = TheRunState();
  SetConsoleOutputMode(state.ParentIsEditor || state.ParentIsVisualizer);

  StartCancelListener();

  std::vector<std::wstring> arguments;
  for (int i = 0; i < argc; ++i)
    arguments.push_back(Utf8ToWide(argv[i]));
  bool result = RunGenerator(arguments, run, location);

  // A run that failed without saying why must not end as a success, and a run that a
  // warning stopped has failed too.
  if (!result && GeneratorExitCode() == 0)
    ReportFatal(location, L"Internal error. ");
  return result ? GeneratorExitCode() : 1;
}

} // namespace zop
