// Right-hand expressions (postfix terms) and texts with embedded commands.
#include "patterns/Expressions.h"

#include "foundation/StringUtils.h"
#include "patterns/BuiltinCommands.h"
#include "patterns/CommandKind.h"
#include "patterns/GenerationBuiltins.h"
#include "patterns/MacroCalls.h"
#include "patterns/OperandEvaluation.h"
#include "patterns/OperatorEvaluation.h"
#include "patterns/PatternParseContext.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"

#include <optional>

namespace zop {
namespace {

struct TermValue {
  std::u16string value;
  VariableKind kind = VariableKind::Unknown;
};

bool IsIntegerKind(VariableKind kind) { return kind == VariableKind::Integer || kind == VariableKind::ConstantInteger; }
bool IsNumericKind(VariableKind kind) {
  return IsIntegerKind(kind) || kind == VariableKind::Float || kind == VariableKind::ConstantFloat;
}

// A unary minus negates numbers; on other kinds it stays a text prefix.
void ApplyUnary(const ExpressionTerm& term, TermValue& operand) {
  if (term.operatorText != u"-")
    return;
  if (!IsNumericKind(operand.kind)) {
    operand.value.insert(0, 1, u'-');
    return;
  }
  if (IsIntegerKind(operand.kind)) {
    const std::int64_t negated = -static_cast<std::int64_t>(ReadIntegerText(operand.value));
    operand.value = IntegerText(static_cast<std::int32_t>(static_cast<std::uint32_t>(negated)));
  } else {
    operand.value = FloatText(-ReadFloatText(operand.value));
  }
}

// One operand term's value into value; a lone term on a right side may leave its
// variable's own text in place (ownValue).
ResolvedOperand EvaluateOperandTerm(const PatternElement& command, const ExpressionTerm& term, ExecutionContext& run,
                                    std::u16string& value, ResolveOptions options) {
  if (IsConstantKind(term.literalKind)) {
    ResolvedOperand constant;
    run.resolved.rightKind = constant.kind = term.literalKind;
    if (term.literalKind != VariableKind::ConstantString || term.embeddedTexts.empty()) {
      value = term.operandText;
      constant.ok = true;
      return constant;
    }
    constant.ok = ExpandEmbeddedTexts(command, u"OPERAND2", term.embeddedTexts, value, run);
    return constant;
  }
  ResolvedOperand operand =
      ResolveOperand(command, term.operandText, CacheCell(run, term.cache), term.arguments, run, value, options);
  if (!operand)
    return operand;
  if (operand.variable && !operand.variable->GetItemLabel().empty())
    operand.kind = VariableKind::TypeInstance;
  run.resolved.rightKind = operand.kind;
  return operand;
}

// A lone operand is evaluated straight into value, which may hand back its variable's
// own text instead of a copy. A variable declared with a content kind gives that kind.
ResolvedOperand EvaluateLoneOperand(const PatternElement& command, const ExpressionTerm& term, ExecutionContext& run,
                                    std::u16string& value, ResolveOptions options) {
  ResolvedOperand single = EvaluateOperandTerm(command, term, run, value, options);
  const CVariable* variable = single.variable;
  if (single && !IsConstantKind(single.kind) && single.kind != VariableKind::TypeInstance && variable &&
      variable->GetDeclaredKind() != VariableKind::Unknown && variable->GetDeclaredKind() != VariableKind::List)
    single.kind = variable->GetDeclaredKind();
  return single;
}

// Each operand term's value into values at the term's place. The result names the last
// operand's variable (and receiver, and the list its call gave back); false after
// reporting.
ResolvedOperand EvaluateOperandTerms(const PatternElement& command, ExecutionContext& run, ResolveOptions options,
                                     std::vector<TermValue>& values) {
  const std::vector<ExpressionTerm>& terms = command.expressionTerms;
  ResolvedOperand result;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const ExpressionTerm& term = terms[i];
    if (term.kind != TermKind::Operand)
      continue;
    TermValue& operand = values[i];
    ResolvedOperand resolved = EvaluateOperandTerm(command, term, run, operand.value, options);
    if (!resolved)
      return result;
    operand.kind = resolved.kind;
    if (resolved.variable) {
      result.variable = resolved.variable;
      result.receiver = resolved.receiver;
      result.list = std::move(resolved.list);
    }
  }
  result.ok = true;
  return result;
}

// Operands of kind source take part as target once any operand is of kind target.
void PromoteKind(const std::vector<ExpressionTerm>& terms, std::vector<TermValue>& values, VariableKind target,
                 VariableKind source) {
  bool any = false;
  for (std::size_t i = 0; i < terms.size(); ++i)
    any = any || (terms[i].kind == TermKind::Operand && values[i].kind == target);
  if (any)
    for (std::size_t i = 0; i < terms.size(); ++i)
      if (terms[i].kind == TermKind::Operand && values[i].kind == source)
        values[i].kind = target;
}

// The top of stack taken off it; an empty value when there is none.
TermValue Pop(std::vector<TermValue>& stack) {
  TermValue top;
  if (!stack.empty()) {
    top = std::move(stack.back());
    stack.pop_back();
  }
  return top;
}

// Postfix order: each operator takes the nearest values before it that no operator has
// consumed yet, which is a stack. The value left on top; none after reporting.
std::optional<TermValue> ApplyOperators(const std::vector<ExpressionTerm>& terms, std::vector<TermValue>& values,
                                        ExecutionContext& run) {
  std::vector<TermValue> stack;
  stack.reserve(terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const ExpressionTerm& term = terms[i];
    if (term.kind == TermKind::Operand) {
      stack.push_back(std::move(values[i]));
      continue;
    }
    TermValue x = Pop(stack);
    switch (term.kind) {
    case TermKind::Unary:
      ApplyUnary(term, x);
      stack.push_back(std::move(x));
      break;
    case TermKind::Parenthesis: stack.push_back(std::move(x)); break;
    case TermKind::Binary: {
      const TermValue y = Pop(stack);
      TermValue computed;
      if (!EvaluateBinaryOperator(run, y.value, y.kind, term.operatorKind, x.value, x.kind, computed.value))
        return std::nullopt;
      VariableKind common = VariableKind::Unknown;
      computed.kind = CommonOperandKind(y.kind, x.kind, common) ? common : y.kind;
      stack.push_back(std::move(computed));
      break;
    }
    default: break;
    }
  }
  return Pop(stack);
}

// A built-in placeholder's value appended to text; an escape appends the character of
// its code, which is the embedded command's own text (the command that holds the text
// does not carry it).
bool AppendBuiltinPiece(const PatternElement& command, const EmbeddedCommand& piece, std::u16string& text,
                        ExecutionContext& run) {
  if (piece.command == CommandKind::cmd_wrongdollar) {
    text += CharacterOfCode(piece.name);
    return true;
  }
  BuiltinResult result;
  if (!ExecuteBuiltinCommand(command, piece.command, result, run)) {
    run.body.ReportUndeclaredVariable(piece.name);
    return false;
  }
  text += result.text;
  return true;
}

// A variable's or expression's value appended to text from where it is kept; only a
// computed one needs room.
bool AppendVariablePiece(const PatternElement& command, const EmbeddedCommand& piece, std::u16string& text,
                         ExecutionContext& run) {
  std::u16string value;
  const EvaluatedOperand operand =
      EvaluateOperand(command, piece.name, CacheCell(run, piece.nameCache), run, value, {.inPlace = true});
  if (!operand)
    return false;
  if (!IsElementaryKind(operand.kind) && !IsStructuredPlaceholderVariable(run.body, piece.name)) {
    run.body.ReportWithName(msg::WARN_DECL_SCRIPT_LIT_3, piece.name);
    return false;
  }
  text += operand.value;
  return true;
}

// The macro a text calls: the running body's own comes before the main body's. Null
// when neither has one.
CVariable* FindEmbeddedMacro(const EmbeddedCommand& piece, ExecutionContext& run) {
  CRunningBody& body = run.body;
  CRunningBody* main = run.generation.mainBody;
  bool ambiguous = false;
  CVariable* macro = nullptr;
  if (&body != main) {
    int ownCache = -1;
    macro = body.GetVariables().FindVariable(ownCache, ambiguous, piece.macroName);
    if (macro && macro->GetKind() != VariableKind::Pattern && macro->GetKind() != VariableKind::Script &&
        macro->GetKind() != VariableKind::Static)
      macro = nullptr;
    // The ambiguity is reported; the main table answers instead.
    if (ambiguous)
      run.generation.errorReported = true;
  }
  if (!macro && main)
    macro = main->GetVariables().FindVariable(CacheCell(run, piece.macroCache), ambiguous, piece.macroName);
  return macro;
}

// A macro call's value appended to text; a script gives no value in a text.
bool AppendMacroPiece(const PatternElement& command, const EmbeddedCommand& piece, std::u16string& text,
                      ExecutionContext& run) {
  CVariable* macro = FindEmbeddedMacro(piece, run);
  if (!macro) {
    run.body.ReportWithName(msg::ERR_DECL_SCRIPT_MACRO_1, piece.macroName);
    return false;
  }
  if (macro->GetKind() == VariableKind::Script) {
    run.body.ReportWithName(msg::ERR_DECL_SCRIPT_LIT_4, piece.macroName);
    return false;
  }
  const CallValue called = EvaluateCallOperand(command, *macro, {}, piece.arguments, run);
  if (!called)
    return false;
  text += called.text;
  return true;
}

} // namespace

ResolvedOperand EvaluateExpression(const PatternElement& command, ExecutionContext& run, std::u16string& value,
                                   ResolveOptions options) {
  value.clear();
  const std::vector<ExpressionTerm>& terms = command.expressionTerms;
  if (terms.size() == 1 && terms[0].kind == TermKind::Operand)
    return EvaluateLoneOperand(command, terms[0], run, value, options);
  options.ownValue = false;
  std::vector<TermValue> values(terms.size());
  ResolvedOperand result = EvaluateOperandTerms(command, run, options, values);
  if (!result)
    return result;
  // Integers take part as floats once any operand is one.
  PromoteKind(terms, values, VariableKind::ConstantFloat, VariableKind::ConstantInteger);
  PromoteKind(terms, values, VariableKind::Float, VariableKind::Integer);
  std::optional<TermValue> computed = ApplyOperators(terms, values, run);
  result.ok = computed.has_value();
  if (computed) {
    value = std::move(computed->value);
    result.kind = computed->kind;
  }
  return result;
}

bool ExpandEmbeddedTexts(const PatternElement& command, std::u16string_view key, const std::vector<EmbeddedText>& texts,
                         std::u16string& text, ExecutionContext& run) {
  for (const EmbeddedText& embedded : texts)
    if (embedded.key == key && !ExpandEmbeddedText(command, embedded, text, run))
      return false;
  return true;
}

bool ExpandEmbeddedText(const PatternElement& command, const EmbeddedText& embedded, std::u16string& text,
                        ExecutionContext& run) {
  text.clear();
  for (const EmbeddedCommand& piece : embedded.commands) {
    bool appended = true;
    switch (piece.elementKind) {
    case ElementKind::cmd_kind_placeholder_normal: appended = AppendBuiltinPiece(command, piece, text, run); break;
    case ElementKind::cmd_kind_placeholder_identifier:
    case ElementKind::cmd_kind_placeholder_expression:
      appended = AppendVariablePiece(command, piece, text, run);
      break;
    case ElementKind::cmd_kind_stream: text += piece.resolvedText; break;
    case ElementKind::cmd_kind_macro: appended = AppendMacroPiece(command, piece, text, run); break;
    default: break;
    }
    if (!appended)
      return false;
  }
  return true;
}

bool IsStructuredPlaceholderVariable(CRunningBody& body, const std::u16string& name) {
  bool ambiguous = false;
  int cache = -1;
  CVariable* variable = body.GetVariables().FindVariable(cache, ambiguous, name);
  if (ambiguous)
    return false;
  if (!variable) {
    body.ReportUndeclaredVariable(name);
    return false;
  }
  if (variable->GetKind() == VariableKind::TypeInstance && !variable->GetParent())
    if (auto* type = dynamic_cast<CTypeSchema*>(variable->GetTypeSchema()))
      if (CVariable* root = type->GetRootVariable())
        variable = root;
  auto* type = dynamic_cast<CTypeSchema*>(variable->GetTypeSchema());
  return CVariable::IsCategoryKind(variable->GetKind()) && type && variable->GetFirstIndex() != -1 &&
         variable->GetLastIndex() != -1 && type->HasNamedVariables();
}

} // namespace zop
