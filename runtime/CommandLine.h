// zopGen's command line: main script, name=value arguments, then "-zop_" switches.
#pragma once

#include "runtime/MessageLocation.h"
#include "runtime/RunState.h"

#include <string>
#include <vector>

namespace zop {

// The switch values condensed from the argument records.
struct CommandLineValues {
  std::u16string overwrite;
  std::u16string handleGeneration;
  std::u16string handleVisualizer;
  std::u16string hidden;
};

// The main script path ("" without one), or "error" when the command line was rejected.
// Rejected arguments are reported at location.
std::u16string ReadCommandLine(const std::vector<std::u16string>& arguments, const MessageLocation& location,
                             CommandLineValues& values);

bool ParseCommandLine(const std::vector<std::u16string>& arguments, const MessageLocation& location);
bool ParseArgument(ArgumentRecord& record, const std::u16string& argument, const MessageLocation& location);

// 0 the program, 1 the main script, n >= 2 the whole argument n; "" otherwise.
std::u16string GetArgumentText(int n);

} // namespace zop
