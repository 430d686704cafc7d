#include "patterns/StreamBuiltins.h"

#include "foundation/StringUtils.h"
#include "patterns/BuiltinCommands.h"
#include "patterns/CommandKind.h"
#include "patterns/OperandEvaluation.h"
#include "patterns/PatternOperand.h"
#include "patterns/PatternSchema.h"


namespace zop {
namespace {

// What an operand position of a stream built-in accepts.
enum class OperandRole { Stream, Text, Count };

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

bool AcceptsVariable(OperandRole role, const CVariable& variable) {
  VariableKind kind = variable.GetKind();
  VariableKind content = variable.GetDeclaredKind();
  if (role == OperandRole::Count)
    return kind == VariableKind::Integer || (kind == VariableKind::TypeInstance && content == VariableKind::Integer);
  return kind == VariableKind::Stream || IsTextValuedKind(kind) ||
         (kind == VariableKind::TypeInstance && content == VariableKind::Stream);
}

bool AcceptsConstant(OperandRole role, VariableKind constant) {
  switch (role) {
  case OperandRole::Stream:
    return constant == VariableKind::ConstantString;
  case OperandRole::Text:
    return IsConstantKind(constant);
  case OperandRole::Count:
    return constant == VariableKind::ConstantInteger;
  }
  return false;
}

// Operands of kinds 73 to 82; 0 for any other kind.
std::size_t StreamOperandCount(CommandKind kind) {
  switch (kind) {
  case CommandKind::cmd_stream_merge:
  case CommandKind::cmd_stream_replace2:
    return 4;
  case CommandKind::cmd_stream_replace:
    return 3;
  case CommandKind::cmd_stream_delete:
  case CommandKind::cmd_stream_left:
  case CommandKind::cmd_stream_right:
    return 2;
  case CommandKind::cmd_stream_clear:
  case CommandKind::cmd_stream_uppercase:
  case CommandKind::cmd_stream_lowercase:
  case CommandKind::cmd_stream_length:
    return 1;
  default:
    return 0;
  }
}

} // namespace

bool EvaluateStreamOperands(const PatternElement& element, CommandKind kind,
                            const std::vector<PatternOperand>& operands, ExecutionContext& run,
                            std::array<std::u16string, 4>& texts) {
  CPatternSchema& schema = run.schema;
  for (std::u16string& text : texts)
    text.clear();
  if (operands.empty()) {
    ReportParameterCountMismatch(schema, schema.GetSourceLocation());
    return false;
  }
  const bool countSecond =
      kind == CommandKind::cmd_stream_left || kind == CommandKind::cmd_stream_right;
  for (std::size_t i = 0; i < operands.size() && i < texts.size(); ++i) {
    // The count is checked once the stream operand has been evaluated.
    if (i == 1 && operands.size() != StreamOperandCount(kind)) {
      ReportParameterCountMismatch(schema, schema.GetSourceLocation());
      return false;
    }
    const PatternOperand& operand = operands[i];
    OperandRole role = i == 0 ? OperandRole::Stream : (i == 1 && countSecond ? OperandRole::Count : OperandRole::Text);
    if (operand.variable ? !AcceptsVariable(role, *operand.variable) : !AcceptsConstant(role, operand.kind)) {
      ReportRefusedOperand(schema, operand, role == OperandRole::Count ? u"INTEGER" : u"STREAM",
                           std::u16string(GetCommandKeyword(kind)));
      return false;
    }
    if (!operand.variable) {
      texts[i] = operand.text;
      continue;
    }
    std::int32_t cache = -1; // the operand is the call's own copy
    std::vector<std::u16string> list;
    VariableKind valueKind = VariableKind::Unknown;
    if (!EvaluateOperand(element, operand.text, cache, texts[i], list, valueKind, run, false, false, false))
      return false;
  }
  if (operands.size() != StreamOperandCount(kind)) {
    ReportParameterCountMismatch(schema, schema.GetSourceLocation());
    return false;
  }
  return true;
}

bool ReplaceInStream(const BuiltinCall& call, BuiltinResult& result) {
  std::array<std::u16string, 4> texts;
  if (!EvaluateStreamOperands(call.element, CommandKind::cmd_stream_replace, result.arguments, call.run, texts))
    return false;
  result.text = ReplaceAll(std::move(texts[0]), texts[1], texts[2]);
  return true;
}

bool ReplaceSpansInStream(const BuiltinCall& call, BuiltinResult& result) {
  std::array<std::u16string, 4> texts;
  if (!EvaluateStreamOperands(call.element, CommandKind::cmd_stream_replace2, result.arguments, call.run, texts))
    return false;
  ReplaceDelimitedSpans(texts[0], texts[1], texts[2], texts[3]);
  result.text = std::move(texts[0]);
  return true;
}

bool DumpStreams(const BuiltinCall&, BuiltinResult& result) {
  return PrintOperandValues(result.arguments, {}, result.text);
}

// Built into a new text so that the cost stays linear; the search goes on in the
// original text behind each span, which never reaches the inserted text.
void ReplaceDelimitedSpans(std::u16string& text, const std::u16string& begin, const std::u16string& end,
                           const std::u16string& replacement) {
  if (begin.empty() && end.empty())
    return;
  std::u16string result;
  std::size_t from = 0;
  for (;;) {
    std::size_t start = text.find(begin, from);
    if (start == std::u16string::npos)
      break;
    std::size_t close = text.find(end, start + begin.size());
    if (close == std::u16string::npos)
      break;
    result.append(text, from, start - from);
    result += replacement;
    from = close + end.size();
  }
  if (from == 0)
    return;
  result.append(text, from, std::u16string::npos);
  text = std::move(result);
}

} // namespace zop
