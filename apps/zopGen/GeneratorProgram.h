// zopGen's start-up, top-down: parent recognition, the command line, the settings from
// the environment, the banner, the run, the summary and the exit code.
#pragma once

#include "runtime/MessageLocation.h"

#include <functional>
#include <string>
#include <vector>

namespace zop {

// The generation on the main script named on the command line; false after a failure.
// zopGen's is GenerateFromMainScript; tests put their own.
using MainScriptRun = std::function<bool(const std::u16string& mainScript)>;

// A fresh main schema resolves the main script and runs the generation on it.
bool GenerateFromMainScript(const std::u16string& mainScript);

// Where the messages of the start-up point: a main schema before it has a source.
MessageLocation StartUpLocation();

// The whole program; returns the exit code.
int GeneratorProgram(int argc, char** argv, const MainScriptRun& run);

// Reads the environment, prints the banner, runs the command line and the end of run.
// Messages about the command line point at location.
bool RunGenerator(const std::vector<std::u16string>& arguments, const MainScriptRun& run,
                  const MessageLocation& location);

// Reads the command line and runs the generation on the main script; prints the usage
// text when there is none. False when the command line was rejected or the run failed.
bool RunFromCommandLine(const std::vector<std::u16string>& arguments, const MainScriptRun& run,
                        const MessageLocation& location = StartUpLocation());

} // namespace zop
