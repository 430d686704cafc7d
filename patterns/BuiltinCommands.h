// The built-in commands behind one dispatcher table. Each family of built-ins lives in
// a file pair of its own (GenerationBuiltins, StreamBuiltins, DirectoryBuiltins,
// ListBuiltins, PathBuiltins) and hands the table its handlers; the executor only calls
// ExecuteBuiltinCommand.
#pragma once

#include "patterns/CommandKind.h"
#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"
#include "runtime/MessageLocation.h"
#include "variables/LoopStack.h"

#include <string>
#include <string_view>

namespace zop {

class CPatternSchema;
class CRunningBody;
class CVariable;

// One call of a built-in: the command that calls it, its kind and the run. A method
// called like a macro names its receiver ("dir" of "dir:FILE") and the kind the receiver
// must have (ZOP:DIRECTORY); both are empty for other calls. The bound arguments are in
// the result.
struct BuiltinCall {
  const PatternElement& element;
  CommandKind kind;
  ExecutionContext& run;
  std::u16string_view receiver = {};
  std::u16string_view receiverKind = {};
};

// Fills result; false after reporting why not.
using BuiltinHandler = bool (*)(const BuiltinCall& call, BuiltinResult& result);

// Whether kind is a built-in or a line mark, which the dispatcher takes.
bool IsBuiltinCommandKind(CommandKind kind);
// The handler of kind; null for a kind without one.
BuiltinHandler FindBuiltinHandler(CommandKind kind);

// Runs the built-in of kind (54 to 107) for element. False without a report for a kind
// outside the built-ins; a built-in without a handler reports
// ERR_EXEC_SCRIPT_MACRO_9 ("Missing further implementation").
bool ExecuteBuiltinCommand(const PatternElement& element, CommandKind kind, BuiltinResult& result,
                           ExecutionContext& run);
bool ExecuteBuiltinCommand(const BuiltinCall& call, BuiltinResult& result);

// What the families report: a wrong operand count or kind (ERR_DECL_SCRIPT_MACRO_2 and
// _3, or their pattern twins).
void ReportParameterCountMismatch(CRunningBody& schema, MessageLocation location);
void ReportParameterTypeMismatch(CRunningBody& schema, MessageLocation location);
// ERR_DECL_SCRIPT_MACRO_3 naming what a built-in refused: the operand's kind and name,
// the kind its place takes and the command.
void ReportRefusedOperand(CRunningBody& schema, const PatternOperand& operand, const std::u16string& acceptedType,
                          const std::u16string& command);
void ReportRefusedOperand(CRunningBody& schema, const CVariable& variable, const std::u16string& acceptedType,
                          const std::u16string& command);

// The text a user input or output built-in shows for variable: its value, an
// instance's root value, or a list member's value at the loop that walks the list.
// False after reporting a list member outside such a loop or a missing member.
bool GetUserIoVariableText(CRunningBody& schema, CVariable& variable, const LoopStack& loops, std::u16string& text);

} // namespace zop
