// zopGen's start-up, top-down: parent recognition, the command line, the settings from
// the environment, the banner, the run, the summary and the exit code.
#pragma once

#include "patterns/Generation.h"
#include "runtime/MessageLocation.h"

#include <functional>
#include <string>
#include <vector>

namespace zop {

// The generation on the main script named on the command line. zopGen's is
// GenerateFromMainScript; tests put their own.
using MainScriptRun = std::function<RunOutcome(const std::u16string& mainScript)>;

// A run with what it takes from the process: the command line and its overwrite switch, the settings from the environment (and whether one was refused), the output
// mode, the statistics hook and the program's start.
GenerationRun GenerationRunFromProcess();

// A fresh main schema resolves the main script and runs the generation on it.
RunOutcome GenerateFromMainScript(const std::u16string& mainScript);

// Where the messages of the start-up point: a main schema before it has a source.
MessageLocation StartUpLocation();

// The whole program; returns the exit code. An aborted run ends it with 1 and without the
// end of run, the exit handler reporting the run as ended in its middle.
int GeneratorProgram(int argc, char** argv, const MainScriptRun& run);

// Reads the environment, prints the banner, runs the command line and the end of run
// (none after an aborted run). Messages about the command line point at location.
RunOutcome RunGenerator(const std::vector<std::u16string>& arguments, const MainScriptRun& run,
                        const MessageLocation& location);

// Reads the command line and runs the generation on the main script; prints the usage
// text when there is none. Failed when the command line was rejected or the run failed.
RunOutcome RunFromCommandLine(const std::vector<std::u16string>& arguments, const MainScriptRun& run,
                              const MessageLocation& location = StartUpLocation());

} // namespace zop
