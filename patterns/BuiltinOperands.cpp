/*
 * Turns one operand of a built-in into text. The four public functions differ only in the role
 * they pass to Evaluate, which asks whether that role takes the variable or constant, reports a
 * refusal, and otherwise copies the literal or has EvaluateOperand find the variable's value. The
 * text is emptied first, so a refused operand leaves it empty.
 */
#include "patterns/BuiltinOperands.h"

#include "patterns/BuiltinCall.h"
#include "patterns/OperandEvaluation.h"
#include "patterns/PatternOperand.h"
#include "patterns/PatternSchema.h"
#include "variables/Variable.h"

#include <vector>

namespace zop {
namespace {

// What the operand's place takes. A new role needs its rule in both Accepts functions; in
// AcceptsVariable a role without a branch of its own falls through to the rule shared by Stream
// and Text.
enum class OperandRole { Stream, StrictStream, Text, Count };

// Stream and TypeInstance are not listed, because AcceptsVariable tests them itself, an instance
// by its declared kind.
bool IsTextValuedKind(VariableKind kind) {
  switch (kind) {
  case VariableKind::String:
  case VariableKind::Integer:
  case VariableKind::Float:
  case VariableKind::Bool:
  case VariableKind::Identifier:
  case VariableKind::WhiteSpaces:
  case VariableKind::Sequence:
  case VariableKind::AddOn:
  case VariableKind::Nested:
  case VariableKind::Choice:
  case VariableKind::Permutation:
  case VariableKind::Distance:
  case VariableKind::CategoryStream:
  case VariableKind::Option:
  case VariableKind::Line:
  case VariableKind::Recursion:
    return true;
  default:
    return false;
  }
}

// A String variable passes as Stream or Text but not as StrictStream; an Integer variable passes
// as Count, Stream and Text.
bool AcceptsVariable(OperandRole role, const CVariable& variable) {
  VariableKind kind = variable.GetKind();
  VariableKind content = variable.GetDeclaredKind();
  if (role == OperandRole::Count)
    return kind == VariableKind::Integer || (kind == VariableKind::TypeInstance && content == VariableKind::Integer);
  if (role == OperandRole::StrictStream)
    return kind == VariableKind::Stream || kind == VariableKind::Distance || kind == VariableKind::CategoryStream ||
           (kind == VariableKind::TypeInstance && content == VariableKind::Stream);
  return kind == VariableKind::Stream || IsTextValuedKind(kind) ||
         (kind == VariableKind::TypeInstance && content == VariableKind::Stream);
}

// Narrower than the rule for variables: the literal 5 is taken as Text or Count but refused as
// Stream, although an Integer variable is accepted there.
bool AcceptsConstant(OperandRole role, VariableKind constant) {
  switch (role) {
  case OperandRole::Stream:
  case OperandRole::StrictStream:
    return constant == VariableKind::ConstantString;
  case OperandRole::Text:
    return IsConstantKind(constant);
  case OperandRole::Count:
    return constant == VariableKind::ConstantInteger;
  }
  return false;
}

bool Evaluate(const PatternElement& element, const PatternOperand& operand, OperandRole role, CommandKind kind,
              ExecutionContext& run, std::u16string& text) {
  text.clear();
  // The presence of a variable decides which rule applies; operand.kind is consulted only for a
  // constant.
  if (operand.variable ? !AcceptsVariable(role, *operand.variable) : !AcceptsConstant(role, operand.kind)) {
    ReportRefusedOperand(run.body, operand, role == OperandRole::Count ? u"INTEGER" : u"STREAM",
                         std::u16string(GetCommandKeyword(kind)));
    return false;
  }
  if (!operand.variable) {
    text = operand.text;
    return true;
  }
  int cache = -1; // the operand is the call's own copy
  // For a variable operand.text is what has to be evaluated, not the value itself.
  return EvaluateOperand(element, operand.text, cache, run, text).ok;
}

} // namespace

bool EvaluateStreamOperand(const PatternElement& element, const PatternOperand& operand, CommandKind kind,
                           ExecutionContext& run, std::u16string& text) {
  return Evaluate(element, operand, OperandRole::Stream, kind, run, text);
}

bool EvaluateTextOperand(const PatternElement& element, const PatternOperand& operand, CommandKind kind,
                         ExecutionContext& run, std::u16string& text) {
  return Evaluate(element, operand, OperandRole::Text, kind, run, text);
}

bool EvaluateStrictStreamOperand(const PatternElement& element, const PatternOperand& operand, CommandKind kind,
                                 ExecutionContext& run, std::u16string& text) {
  return Evaluate(element, operand, OperandRole::StrictStream, kind, run, text);
}

bool EvaluateIntegerOperand(const PatternElement& element, const PatternOperand& operand, CommandKind kind,
                            ExecutionContext& run, std::u16string& text) {
  return Evaluate(element, operand, OperandRole::Count, kind, run, text);
}

} // namespace zop
