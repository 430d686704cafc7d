// What one generation run changes besides the variables of its schemas: the answers it
// got, the counters it keeps, the facts of its main script, and what it took from the
// process when it started. One object a run, made where the run starts and reached by
// every command through its execution context. The run starts in Generation.h.
#pragma once

#include "runtime/RunState.h"

#include <ctime>
#include <string>
#include <vector>

namespace zop {

class CRunningBody;

// Answers of the overwrite prompts; the run keeps the one that holds for the next file.
enum OverwriteAnswer : int {
  kOverwriteAll = 1,      // overwrite every file without asking
  kOverwriteAsk = 2,      // ask before each existing file
  kOverwriteSkip = 3,     // keep this file (an answer only)
  kOverwriteAbort = 4,    // end the run (an answer only)
  kOverwriteCanceled = 5, // the run was canceled while waiting (never stored)
};

// The text a continued line leaves until its line end is taken out: fixed, so that runs in
// the regression mode stay alike; a real run takes a fresh one.
inline constexpr const char16_t* kFixedContinueLineMarker = u"${39F843FE-DEAE-4469-A08E-14274061E69D}$";

struct GenerationRun {
  // From the command line: the program and the main script as given, the arguments behind
  // them (bound to MAIN's parameters by position), and whether an existing file is
  // overwritten only after asking.
  std::u16string programPath;
  std::u16string mainScriptArgument;
  std::vector<ArgumentRecord> arguments;
  bool askBeforeOverwrite = false;
  // From the process, copied when the run starts: the program fills them in.
  bool regressionMode = false;  // version, build, date, time and GUIDs are fixed
  bool writeLogFile = false;    // the environment asks for a run log
  bool writeStatFile = false;   // and for a statistics file, which brings dumps of data files
  bool recordMode = false;      // standard output carries records for the editor
  bool terminal = false;        // standard output is a terminal
  std::u16string visualizerWindowText; // the visualizer told of every parsed instance
  FileStatHook fileStat;        // sees each whole file the run writes by itself
  // DURATION counts from here: the program's start, then the last DURATION.
  std::time_t durationMark = 0;
  // The answer that holds for the next existing file, for the main script and every macro.
  int overwriteAnswer = kOverwriteAll;
  // GUIDs handed out in the regression mode, so that no two are alike in one run.
  int generatedGuidCount = 0;
  // Folder of the main script ('/' form, closing '/'): a directory without a folder of
  // its own stands for it.
  std::u16string mainScriptFolder;
  std::u16string continueLineMarker = kFixedContinueLineMarker;
  // Every written file gets a ".dump" beside it that names each character.
  bool whitespaceDumps = false;
  // The main script's running body once its check has passed: the table of the TYPEs,
  // macros and directories every body of the run sees. Not owned.
  CRunningBody* mainBody = nullptr;
  // Levels of bodies that run on the stack the interpretation started on (MacroBody.h);
  // 0 until it starts.
  std::size_t levelsOnCallerStack = 0;
  // The user answered Esc to an overwrite question: no further command runs, nothing more
  // is said, and the program ends the process as it stands.
  bool aborted = false;
  // An error was reported and the run went on: an environment value refused, a log folder
  // not made, a dump not written, a name that several variables answer before another
  // table answered it. Whoever reports such an error and goes on sets it.
  bool errorReported = false;

  // Whether the run has failed before the step at hand: an error it went on after, or a
  // cancel request (reported at the look that saw it). From then on an operator fails without a
  // further message, and a copy-back that fails adds none.
  bool HasFailed() const;
};

} // namespace zop
