// The actions inside a command: placeholders, escapes, literal macros, calls and their
// arguments, operands, operators, types, statements, expression terms and conditions.
#include "foundation/StringUtils.h"
#include "patterns/PatternParseContext.h"
#include "variables/VariableKind.h"

#include <utility>

namespace zop {
namespace {

const char16_t* Negated(bool negated) { return negated ? u"!" : u""; }

// An unnegated command gets an explicit "no", not Negation::None; SetOperator relies on the
// difference, since None there means "leave the field alone".
Negation NegationOf(bool negated) {
  return negated ? Negation::cmd_condition_negation_yes : Negation::condition_negation_no;
}

} // namespace

// The kind goes into both command and placeholderCommand, and the text into both text fields.
// SetEscapeCondition later builds its command text from placeholderText, so this has to run before
// it.
void PatternParseContext::SetEscape(CommandKind kind, const std::u16string& text) {
  PatternElement& command = Write(kFrameFields | kPlaceholderFields);
  command.beginEndMarker = BlockMarker::None;
  command.elementKind = ElementKind::cmd_kind_placeholder_normal;
  command.command = command.placeholderCommand = kind;
  command.placeholderText = text;
  command.commandText = text;
  command.alternativeResult = false;
  command.negation = NegationOf(false);
}

// Works like SetEscape, but the command is fixed and only the name varies.
void PatternParseContext::SetPlaceholder(const std::u16string& name) {
  PatternElement& command = Write(kFrameFields | kPlaceholderFields);
  command.beginEndMarker = BlockMarker::None;
  command.elementKind = ElementKind::cmd_kind_placeholder_identifier;
  command.command = command.placeholderCommand = CommandKind::cmd_identifier_value;
  command.placeholderText = name;
  command.commandText = name;
  command.alternativeResult = false;
  command.negation = NegationOf(false);
}

// commandText keeps the literal with its quotes, while literalMacroText and the embedded text hold
// the unquoted form: "a""b" is stored there as a"b. The embedded text starts with an empty command
// list.
void PatternParseContext::SetLiteralMacro(const std::u16string& literal) {
  PatternElement& command = Write(kFrameFields | kCallFields);
  command.beginEndMarker = BlockMarker::None;
  command.elementKind = ElementKind::cmd_kind_macro;
  command.command = CommandKind::cmd_literal_macro;
  command.commandText = literal;
  command.literalMacroText = UnquoteLiteral(literal);
  command.embeddedTexts.clear();
  command.embeddedTexts.push_back({u"LITERALMACRO", command.literalMacroText, {}});
}

// Sets only the marker and the kinds. The name, arguments and command text are those FinishCall
// left in the record, so it must run first.
void PatternParseContext::SetCallStatement() {
  PatternElement& command = Write(kFrameFields);
  command.beginEndMarker = BlockMarker::None;
  command.elementKind = ElementKind::cmd_kind_macro;
  command.command = CommandKind::cmd_call_macro;
}

// Refuses a name that starts with ':' and also ends with '~', such as ":x~"; ":x" and "x~" pass.
// The empty test comes first because front() and back() need at least one character.
bool PatternParseContext::CheckColonName(const std::u16string& name) {
  if (!name.empty() && name.front() == u':' && name.back() == u'~')
    return FailSyntax();
  return true;
}

// Arguments gather in arguments_ in call order and stay outside the command until FinishCall takes
// them over.
void PatternParseContext::AppendArgument(VariableKind kind, const std::u16string& text, bool list) {
  PatternOperand& argument = arguments_.emplace_back();
  argument.kind = kind;
  argument.variableSubKind = VariableKind::Unknown;
  argument.isArray = list ? 1 : 0;
  if (kind != VariableKind::ConstantString) {
    argument.text = text;
    return;
  }
  // A string argument loses its quotes here, and FormatArgumentList puts a pair back when the call
  // is written out. The unquoted text also becomes an embedded text, because a string may carry
  // commands.
  argument.text = UnquoteLiteral(text);
  argument.embeddedTexts.push_back({u"ACTUALARGUMENT", argument.text, {}});
}

// Expects every argument of the call to have been appended already. The result serves a call in
// any position: SetCallOperand moves it to the left side, AppendCallTerm into an expression term,
// and SetCallCondition reads its commandText.
void PatternParseContext::FinishCall(const std::u16string& name) {
  PatternElement& command = Write(kFrameFields | kCallFields | kExpressionFields);
  command.elementKind = ElementKind::cmd_kind_macro;
  command.command = CommandKind::cmd_call_macro;
  command.macroName = name;
  command.arguments = std::move(arguments_);
  // A vector that was moved from has no guaranteed content, so it is emptied explicitly; otherwise
  // the next call could start with old arguments.
  arguments_.clear();
  command.commandText = FormatArgumentList(command.arguments, name);
  // The same text stands ready as the right-hand side, in case the call is the value of an
  // assignment.
  command.rightText = command.commandText;
  command.embeddedTexts.clear();
  command.streamText.clear();
}

// leftText gets the bare name even for a global operand; the "::" is added by FinishDeclaration,
// which reads the flag.
void PatternParseContext::SetOperand(const std::u16string& name, bool global) {
  PatternElement& command = Write(kOperandFields);
  command.leftOperandName = name;
  command.leftText = name;
  command.globalLeftOperand = global;
}

// Turns the call that FinishCall just built into the left operand. The arguments move to
// leftOperands, which leaves the argument list free for a call on the right-hand side.
// macroCallForm is what FinishDeclaration tests to tell "p()" from a plain name.
void PatternParseContext::SetCallOperand() {
  PatternElement& command = Write(kOperandFields | kCallFields);
  command.leftOperandName = command.macroName;
  command.leftConstantKind = VariableKind::Unknown;
  command.macroCallForm = true;
  command.leftOperands = std::move(command.arguments);
  command.arguments.clear();
  command.leftText = FormatArgumentList(command.leftOperands, command.leftOperandName);
}

void PatternParseContext::SetOperator(Operator op, const std::u16string& text, Negation negation) {
  PatternElement& command = Write(kOperandFields | kFrameFields);
  command.operatorKind = op;
  command.operatorText = text;
  // None keeps the negation that an earlier action may have set.
  if (negation != Negation::None)
    command.negation = negation;
}

void PatternParseContext::SetTypeIndex(bool list) {
  Write(kTypeFields).declaredListKind = list ? VariableKind::List : VariableKind::Unknown;
}

void PatternParseContext::SetIndexValue(const std::u16string& number, const std::u16string& name) {
  PatternElement& command = Write(kTypeFields);
  command.listSizeNumber = number;
  command.listSizeName = name;
}

void PatternParseContext::SetCastType(const std::u16string& type) { Write(kTypeFields).castTypeText = type; }

// Needs the left text, the operator and the right-hand terms in place, and the cast type when cast
// is set. With left "x", operator "=", cast type "T" and right "y", the command text becomes "x =
// (::T) y"; rightText keeps the cast prefix too.
void PatternParseContext::FinishAssignment(bool cast) {
  PatternElement& command = Write(kFrameFields | kExpressionFields);
  command.elementKind = ElementKind::cmd_kind_variable_operand1_operand2;
  if (cast)
    command.rightText = u"(::" + command.castTypeText + u") " + command.rightText;
  command.commandText = command.leftText + u" " + command.operatorText + u" " + command.rightText;
}

// The type decides which operands it may declare: ZOP:TYPE only global ones ("::t"),
// ZOP:SCRIPT and ZOP:PATTERN only calls without arguments ("p()"), others no global one.
bool PatternParseContext::FinishDeclaration(const std::u16string& type, DeclarationForm form, bool cast) {
  // The left operand must be set before this runs, because its name, call form and global flag
  // drive the checks. A refusal goes through FailSyntax, which reports it and sets actionFailed_;
  // fields written up to that point stay as they are.
  PatternElement& command = Write(kFrameFields | kOperandFields | kTypeFields | kExpressionFields);
  command.declaredTypeText = type;
  command.leftConstantKind = VariableKind::Unknown;
  const std::u16string& name = command.leftOperandName;
  // A constant n of type T is written "#n::T". It refuses the call form and returns before the
  // rules that depend on the type.
  if (form == DeclarationForm::kConstant) {
    if (command.macroCallForm)
      return FailSyntax();
    command.typeOnlyDeclaration = false;
    command.elementKind = ElementKind::cmd_kind_variable_operand1_type;
    command.leftText = u"#" + name + u"::" + type;
    command.commandText = command.leftText;
    return true;
  }
  command.typeOnlyDeclaration = form == DeclarationForm::kTypeOnly;
  const bool global = command.globalLeftOperand;
  if (type == u"ZOP:TYPE") {
    if (!global)
      return FailSyntax();
    // For the name t this gives "::t::ZOP:TYPE", replacing the bare name that SetOperand wrote.
    command.leftText = u"::" + name + u"::" + type;
  } else if (global) {
    return FailSyntax();
  } else if (type == u"ZOP:SCRIPT" || type == u"ZOP:PATTERN") {
    // Both halves are needed: a plain "p" fails the first test and "p(a)" the second, so only
    // "p()" passes.
    if (!command.macroCallForm || !command.leftOperands.empty())
      return FailSyntax();
    command.leftText = name + u"()::" + type;
  } else {
    command.leftText = name + u"::" + type;
  }
  // Without a value there is no operator or right-hand side to write, so the left text is the
  // whole command.
  if (form == DeclarationForm::kTypeOnly) {
    command.elementKind = ElementKind::cmd_kind_variable_operand1_type;
    command.commandText = command.leftText;
    return true;
  }
  // With a value the full form is built as in FinishAssignment, for example "x::T = (::U) y".
  command.elementKind = ElementKind::cmd_kind_variable_operand1_type_operand2;
  if (cast)
    command.rightText = u"(::" + command.castTypeText + u") " + command.rightText;
  command.commandText = command.leftText + u" " + command.operatorText + u" " + command.rightText;
  return true;
}

// literalKind Unknown marks the term as something to look up, not a literal. rightText is
// overwritten, so after several terms it shows the latest one that set it.
void PatternParseContext::AppendNameTerm(const std::u16string& name) {
  PatternElement& command = Write(kExpressionFields);
  ExpressionTerm& term = command.expressionTerms.emplace_back();
  term.kind = TermKind::Operand;
  term.literalKind = VariableKind::Unknown;
  term.operandText = name;
  command.rightText = name;
}

// Must follow FinishCall, whose name and arguments it takes. The arguments move into the term and
// are then copied to rightOperands, so the term and the command each hold their own list.
void PatternParseContext::AppendCallTerm() {
  PatternElement& command = Write(kFrameFields | kExpressionFields | kCallFields);
  ExpressionTerm& term = command.expressionTerms.emplace_back();
  term.kind = TermKind::Operand;
  term.literalKind = VariableKind::Unknown;
  term.operandText = command.macroName;
  term.arguments = std::move(command.arguments);
  command.arguments.clear();
  command.macroOperand = true;
  command.rightOperands = term.arguments;
  // Formatted from the term, since the command's own argument list is empty by now.
  command.rightText = FormatArgumentList(term.arguments, term.operandText);
  command.embeddedTexts.clear();
  command.streamText.clear();
}

// Each literal becomes a term, but only a string or a bool also fills the command's right-hand
// fields. For a string, rightText keeps the quotes while rightOperandText and the term hold the
// unquoted text.
void PatternParseContext::AppendLiteralTerm(VariableKind kind, const std::u16string& text) {
  PatternElement& command = Write(kExpressionFields);
  ExpressionTerm& term = command.expressionTerms.emplace_back();
  term.kind = TermKind::Operand;
  term.literalKind = kind;
  if (kind == VariableKind::ConstantString) {
    term.operandText = UnquoteLiteral(text);
    term.embeddedTexts.push_back({u"OPERAND2", term.operandText, {}});
    command.rightText = text;
    command.rightOperandText = term.operandText;
    command.rightConstantKind = VariableKind::ConstantString;
    return;
  }
  term.operandText = text;
  if (kind == VariableKind::ConstantBool) {
    command.rightText = text;
    command.rightOperandText = text;
    command.rightConstantKind = VariableKind::ConstantBool;
  }
}

void PatternParseContext::AppendParenthesisTerm() {
  Write(kExpressionFields).expressionTerms.emplace_back().kind = TermKind::Parenthesis;
}

// Terms are stored in the order of the calls, and that order is the postfix order of the
// expression: for a + b * c the terms must arrive as a, b, c, *, +.
void PatternParseContext::AppendOperatorTerm(TermKind termKind, Operator op, const char16_t* text) {
  ExpressionTerm& term = Write(kExpressionFields).expressionTerms.emplace_back();
  term.kind = termKind;
  term.operatorText = text;
  term.operatorKind = op;
}

// Takes its text from the commandText that FinishCall wrote, so a negated call p(a) gives "!p(a)".
// It must run before another action replaces that text.
void PatternParseContext::SetCallCondition(bool negated) {
  PatternElement& command = Write(kFrameFields | kConditionFields);
  command.conditionKind = ConditionForm::cmd_condition_macro_return_is_not_empty;
  command.conditionOperandText = Negated(negated) + command.commandText;
  command.negation = NegationOf(negated);
}

// The '!' goes only into the command text. The operand text stays the bare name, because it is the
// key that conditionOperandCache belongs to.
void PatternParseContext::SetNameCondition(const std::u16string& name, bool negated) {
  PatternElement& command = Write(kFrameFields | kConditionFields);
  command.conditionKind = ConditionForm::cmd_condition_identifier_is_empty;
  command.conditionOperandText = name;
  command.commandText = Negated(negated) + name;
  command.negation = NegationOf(negated);
}

// An escape has no name to look up, so the operand text is emptied and the text comes from what
// SetEscape stored.
void PatternParseContext::SetEscapeCondition(bool negated) {
  PatternElement& command = Write(kFrameFields | kConditionFields);
  command.conditionKind = ConditionForm::cmd_condition_placeholder_normal_is_not_empty;
  command.conditionOperandText.clear();
  command.commandText = Negated(negated) + command.placeholderText;
  command.negation = NegationOf(negated);
}

// Reads what SetOperand, SetOperator and AppendLiteralTerm left behind, so it comes after them.
// The right operand is the unquoted form: x == "a" gives "IF x == a".
void PatternParseContext::SetComparison() {
  PatternElement& command = Write(kFrameFields | kConditionFields);
  command.command = CommandKind::cmd_with_condition_operand1_operand2;
  command.conditionKind = ConditionForm::cmd_condition_operand1_operator_operand2;
  command.conditionText =
      u"IF " + command.leftOperandName + u" " + command.operatorText + u" " + command.rightOperandText;
}

} // namespace zop
