#include "apps/zopGen/GeneratorProgram.h"

#include "foundation/PathUtils.h"
#include "foundation/TextFileSettings.h"
#include "patterns/Generation.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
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
#include "runtime/RunFiles.h"
#include "runtime/RunState.h"
#include "variables/HeldSchema.h"

#include <cstdio>
#include <ctime>
#include <memory>

namespace zop {

GenerationRun GenerationRunFromProcess() {
  const RunState& state = TheRunState();
  const OutputState& output = TheOutputState();
  GenerationRun run;
  run.programPath = state.ProgramPath;
  run.mainScriptArgument = state.MainScriptPath;
  run.arguments = state.ArgumentRecords;
  run.askBeforeOverwrite = state.AskBeforeOverwrite;
  run.regressionMode = state.RegressionTestSetting == kYes;
  run.writeLogFile = state.LogFileSetting == kYes;
  run.writeStatFile = state.StatFileSetting == kYes;
  run.recordMode = output.recordMode;
  run.terminal = output.terminal;
  run.visualizerWindowText = state.VisualizerWindowText;
  run.fileStat = TheTextFileSettings().fileStat;
  run.durationMark = state.RunStartTime;
  // A refused environment value is an error the run goes on after.
  run.errorReported = state.EnvironmentRefused;
  return run;
}

RunOutcome GenerateFromMainScript(const std::u16string& mainScript) {
  CRunningBody schema;
  GenerationRun run = GenerationRunFromProcess();
  std::u16string resolved;
  if (!ResolveMainScriptPath(schema, mainScript, run, resolved))
    return RunOutcome::Failed;
  return RunGeneration(schema, resolved, run);
}

MessageLocation StartUpLocation() {
  CRunningBody schema;
  return schema.GetSourceLocation();
}

RunOutcome RunFromCommandLine(const std::vector<std::u16string>& arguments, const MainScriptRun& run,
                              const MessageLocation& location) {
  std::vector<std::u16string> given;
  for (const std::u16string& argument : arguments)
    if (!argument.empty())
      given.push_back(argument);

  CommandLineValues values;
  std::u16string mainScript = ReadCommandLine(given, location, values);
  if (mainScript == u"error")
    return RunOutcome::Failed;

  RunState& state = TheRunState();
  if (mainScript.empty()) {
    state.UsageShown = true;
    WriteConsoleColored(u"\nPlease run zopGen.exe by double click on a ZOP main script file *.zop."
                        u"\nzopEdit.exe is used to create and edit ZOP main script files *.zop as "
                        u"part of zopEdit projects.\n",
                        kColourWhite);
    WaitForEnter();
    return RunOutcome::Succeeded;
  }

  state.AskBeforeOverwrite = values.overwrite != u"yes";
  state.ConsoleHidden = values.hidden == u"yes";
  state.VisualizerWindowText = values.handleVisualizer;
  // The console window would be re-parented under the editor here; a terminal has none.

  std::u16string shown = state.RegressionTestSetting == kYes
                           ? GetPathPart(mainScript, PathPart::PathWithoutDrive)
                           : mainScript;
  WriteConsoleColored(u"       - Main Script: " + shown + u"\n\n", kColourWhite);
  return run(mainScript);
}

RunOutcome RunGenerator(const std::vector<std::u16string>& arguments, const MainScriptRun& run,
                        const MessageLocation& location) {
  RunState& state = TheRunState();
  InitMessageParameters();
  state.RunStartTime = std::time(nullptr);
  // A terminal always counts as the console window, so the run always goes on.
  HoldLogLines();
  state.EnvironmentRefused = !ReadEnvironmentParameters();
  WriteConsoleColored(BannerText(), kColourWhite);
  const RunOutcome outcome = RunFromCommandLine(arguments, run, location);
  // The process ends as it stands: no closing lines, no summary, and the run counts as
  // not returned.
  if (outcome == RunOutcome::Aborted)
    return outcome;
  if (!state.UsageShown)
    FinishRun();
  state.CommandLineRunResult = outcome == RunOutcome::Succeeded;
  state.RunReturned = true;
  return outcome;
}

int GeneratorProgram(int argc, char** argv, const MainScriptRun& run) {
  InstallCancelSignalHandler();
  IgnoreBrokenPipe();
  InstallInterruptCleanup();
  SetHeldSchemaFactory(std::make_shared<CSchemaFactory>());
  InstallGeneratorTextFileSettings();
  const MessageLocation location = StartUpLocation();
  InstallExitHandler(location);

  std::u16string parent;
  if (!ReadParentProgramPath(parent))
    std::fputs("FATAL ERROR: Failure to get parent process name. \n", stderr);
  RecognizeParent(parent);
  const RunState& state = TheRunState();
  SetConsoleOutputMode(state.ParentIsEditor || state.ParentIsVisualizer);

  std::vector<std::u16string> arguments;
  for (int i = 0; i < argc; ++i)
    arguments.push_back(Utf8ToUtf16(argv[i]));
  const RunOutcome outcome = RunGenerator(arguments, run, location);
  // The user's Esc at an overwrite question: exit code 1, and the exit handler reports
  // the run as ended in its middle, as it did when the prompt itself ended the process.
  if (outcome == RunOutcome::Aborted)
    return 1;
  const bool result = outcome == RunOutcome::Succeeded;

  // A run that failed without saying why must not end as a success, and a run that a
  // warning stopped has failed too.
  if (!result && GeneratorExitCode() == 0)
    ReportFatal(location, u"Internal error. ");
  return result ? GeneratorExitCode() : 1;
}

} // namespace zop
