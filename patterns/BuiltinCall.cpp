/*
 * Reports calls that a built-in cannot take: a wrong operand count or an operand of the wrong
 * kind. The body picks the message through Twin, and the caller's location is moved into it. Both
 * refused-operand forms start from the body's current source location, add what was given and what
 * the place takes, and end in the type-mismatch report, so the message is chosen in one place.
 */
#include "patterns/BuiltinCall.h"

#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "variables/Variable.h"

#include <utility>

namespace zop {

void ReportParameterCountMismatch(CRunningBody& body, MessageLocation location) {
  CMessage message(body.Twin(msg::ERR_DECL_SCRIPT_MACRO_2), std::move(location));
  message.Report();
}

void ReportParameterTypeMismatch(CRunningBody& body, MessageLocation location) {
  CMessage message(body.Twin(msg::ERR_DECL_SCRIPT_MACRO_3), std::move(location));
  message.Report();
}

void ReportRefusedOperand(CRunningBody& body, const PatternOperand& operand, const std::u16string& acceptedType,
                          const std::u16string& command) {
  // A variable is reported by its own kind and name through the other overload; operand.kind and
  // operand.text count only for a literal.
  if (operand.variable) {
    ReportRefusedOperand(body, *operand.variable, acceptedType, command);
    return;
  }
  // A literal is named by the kind it binds as, as in a macro call.
  MessageLocation location = body.GetSourceLocation();
  location.type = GetVariableKindName(BoundKind(operand.kind));
  location.name = operand.text;
  location.secondType = acceptedType;
  location.secondName = command;
  ReportParameterTypeMismatch(body, std::move(location));
}

void ReportRefusedOperand(CRunningBody& body, const CVariable& variable, const std::u16string& acceptedType,
                          const std::u16string& command) {
  MessageLocation location = body.GetSourceLocation();
  location.type = variable.GetKindName();
  location.name = variable.GetName();
  location.secondType = acceptedType;
  location.secondName = command;
  ReportParameterTypeMismatch(body, std::move(location));
}

} // namespace zop
