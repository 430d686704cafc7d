// zopGen's command line: main script, name=value arguments, then "-zop_" switches.
#pragma once

#include "foundation/RunState.h"

#include <string>
#include <vector>

namespace zop {

class CMainSchema;
class CMainSchemaFactory;

// The switch values condensed from the argument records.
struct CommandLineValues {
  std::wstring overwrite;
  std::wstring handleGeneration;
  std::wstring handleVisualizer;
  std::wstring hidden;
};

// Reads the command line and runs the generation on the main script; prints the usage
// text when there is none. False when the command line was rejected or the run failed.
bool RunFromCommandLine(const std::vector<std::wstring>& arguments, CMainSchemaFactory& factory);

// The main script path ("" without one), or "error" when the command line was rejected.
std::wstring ReadCommandLine(const std::vector<std::wstring>& arguments, CMainSchema& schema,
                             CommandLineValues& values);

bool ParseCommandLine(const std::vector<std::wstring>& arguments, CMainSchema& schema);
bool ParseArgument(ArgumentRecord& record, const std::wstring& argument, CMainSchema& schema);

// 0 the program, 1 the main script, n >= 2 the whole argument n; "" otherwise.
std::wstring GetArgumentText(int n);

} // namespace zop
