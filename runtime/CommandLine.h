// zopGen's command line: main script, name=value arguments, then "-zop_" switches.
#pragma once

#include "runtime/MessageLocation.h"
#include "runtime/RunState.h"

#include <string>
#include <vector>

namespace zop {

// The switch values condensed from the argument records.
struct CommandLineValues {
  std::wstring overwrite;
  std::wstring handleGeneration;
  std::wstring handleVisualizer;
  std::wstring hidden;
};

// The main script path ("" without one), or "error" when the command line was rejected.
// Rejected arguments are reported at location.
std::wstring ReadCommandLine(const std::vector<std::wstring>& arguments, const MessageLocation& location,
                             CommandLineValues& values);

bool ParseCommandLine(const std::vector<std::wstring>& arguments, const MessageLocation& location);
bool ParseArgument(ArgumentRecord& record, const std::wstring& argument, const MessageLocation& location);

// 0 the program, 1 the main script, n >= 2 the whole argument n; "" otherwise.
std::wstring GetArgumentText(int n);

} // namespace zop
