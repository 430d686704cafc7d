// The start of a generation run: the main script named on the command line resolved and
// checked, the run files opened, the script parsed, checked and interpreted. Each function
// takes the body that loads the main script and locates the messages before it runs.
#pragma once

#include "patterns/GenerationRun.h"

#include <string>

namespace zop {

class CRunningBody;

// How a run ended. An aborted one has no end of run: the process ends with exit code 1,
// and the exit handler says that it ended in the middle of the run.
enum class RunOutcome { Succeeded, Failed, Aborted };

// Makes the main script path absolute and checks the file for run; reports why not.
bool ResolveMainScriptPath(CRunningBody& loader, const std::u16string& path, const GenerationRun& run,
                           std::u16string& resolved);
// One whole generation run on the resolved main script: run files, then the script.
RunOutcome RunGeneration(CRunningBody& loader, const std::u16string& resolvedPath, GenerationRun& run);
// Parses, checks and interprets the main script at scriptPath.
bool GenerateMainFile(CRunningBody& loader, const std::u16string& scriptPath, GenerationRun& run);

} // namespace zop
