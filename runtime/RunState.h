// The generator run's process-wide state, gathered in one place.
#pragma once

#include "foundation/TextFileSettings.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace zop {

// Yes/no settings hold these values (those of the Windows constants IDYES and IDNO).
enum YesNoValue : int { kYes = 6, kNo = 7 };

// One command-line argument behind the main script.
struct ArgumentRecord {
  std::u16string text;  // the whole argument, e.g. name=value
  int index = 0;      // position on the command line: 2 is the first behind the main script
  std::u16string name;  // before the first '='
  std::u16string value; // after the first '='
  bool isSwitch = false;
  bool isOverwrite = false;
  bool isHandleGeneration = false;
  bool isHandleVisualizer = false;
  bool isHidden = false;
};

struct RunState {
  // Set at start-up from the parent program and the command line.
  bool ParentIsEditor = false;
  bool ParentIsVisualizer = false;
  bool ParentIsCommandShell = false;
  bool ConsoleHidden = false;

  // The command line.
  std::u16string ProgramPath;
  std::u16string MainScriptPath;
  std::vector<ArgumentRecord> ArgumentRecords;
  bool AskBeforeOverwrite = false;
  std::u16string VisualizerWindowText;
  bool UsageShown = false;

  // The run.
  bool CommandLineRunResult = false;
  bool RunReturned = false;
  std::time_t RunStartTime = 0;
  // Settings from the environment; a rejected value leaves the initial one, and the
  // error said about it stays with the run.
  bool EnvironmentRefused = false;
  int LogFileSetting = kYes;
  int StatFileSetting = kYes;
  int RegressionTestSetting = kNo;

  // Sees every statistics entry of a whole file before it is written (tests watch it).
  FileStatHook fileStatHook;
};

RunState& TheRunState();

// The message system: one message is built and reported at a time, under MessageLock().
struct MessageState {
  std::vector<std::u16string> vectorMessageParameters; // indexed by MessageParameter
  int CurrentMessageId = 0;
  std::u16string failureReason; // MessageLocation::reason of the message being built
  int ErrorCount = 0;
  int WarningCount = 0;
  bool cancelReportsOff = false; // set at exit: no cancel request is reported any more
};

MessageState& TheMessageState();

// Held while a message is built and reported and while any text goes out, so that a
// message or a text always leaves whole. Recursive: reporting writes text.
std::recursive_mutex& MessageLock();

// Standard output: console text or message records.
struct OutputState {
  bool recordMode = false;      // fixed after parent recognition
  bool terminal = false;        // standard output is a terminal: colours and cursor moves
  bool progressActive = false;
  std::u16string progressText;
  int progressStep = 0;         // not reset by a new progress line
  bool cursorBelowProgress = false;
};

OutputState& TheOutputState();

// The run log and the statistics file.
struct RunFileState {
  std::FILE* logFile = nullptr;  // open while the log is written
  std::FILE* statFile = nullptr;
  int LogLineCount = 0;
  int StatLineCount = 0;
  std::int64_t TotalBytesIn = 0;
  std::int64_t TotalBytesOut = 0;
  bool holdingLogLines = false;          // the run has not yet decided on its log
  std::vector<std::u16string> heldLogLines; // written meanwhile, for the log once it is open
};

RunFileState& TheRunFileState();

} // namespace zop
