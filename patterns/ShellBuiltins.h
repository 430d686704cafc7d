// The shell built-ins: start another program, without a shell, its arguments split by the
// Windows rules (CommandLineArguments.h). Handlers of the built-in dispatcher
// (BuiltinCommands.h).
#pragma once

#include "patterns/BuiltinCall.h"

#include <array>
#include <string>
#include <vector>

namespace zop {

// CMD_EXEC(program, arguments, input): the program, searched in PATH, reads the input
// text (UTF-8) and yields what it writes to standard output. Both go through files in
// the installation folder's "TEMP", which are removed afterwards.
bool RunProgramWithText(const BuiltinCall& call, BuiltinResult& result);
// CMD_REDIRECT(program, arguments, input file, output file, error file): an empty file
// operand leaves that stream on /dev/null. Yields nothing.
bool RunProgramWithFiles(const BuiltinCall& call, BuiltinResult& result);
// CMD_LINE(program, arguments) waits and yields the exit code; EXECUTE(program,
// arguments) yields "0" at once and leaves the program running.
bool RunCommandLine(const BuiltinCall& call, BuiltinResult& result);

// The operands of a shell built-in of kind, each a text operand (those beyond its count
// empty). The count is checked before any operand is evaluated. False after reporting.
bool EvaluateShellOperands(const PatternElement& element, CommandKind kind, const std::vector<PatternOperand>& operands,
                           ExecutionContext& run, std::array<std::u16string, 5>& texts);

} // namespace zop
