// What a built-in's handler receives and what the families report with: the call, the
// handler's signature and the messages for operands a built-in refuses. The handlers live
// in their families' files; the dispatcher (BuiltinCommands.h) holds the table.
#pragma once

#include "patterns/CommandKind.h"
#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"
#include "runtime/MessageLocation.h"

#include <string>
#include <string_view>

namespace zop {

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

// What the families report: a wrong operand count or kind (ERR_DECL_SCRIPT_MACRO_2 and
// _3, or their pattern twins).
void ReportParameterCountMismatch(CRunningBody& body, MessageLocation location);
void ReportParameterTypeMismatch(CRunningBody& body, MessageLocation location);
// ERR_DECL_SCRIPT_MACRO_3 naming what a built-in refused: the operand's kind and name,
// the kind its place takes and the command.
void ReportRefusedOperand(CRunningBody& body, const PatternOperand& operand, const std::u16string& acceptedType,
                          const std::u16string& command);
void ReportRefusedOperand(CRunningBody& body, const CVariable& variable, const std::u16string& acceptedType,
                          const std::u16string& command);

} // namespace zop
