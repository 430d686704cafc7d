/* The MAIN, PATTERN and SCRIPT language: text pieces and commands between two '$'. A
   command is a placeholder, an escape, an assignment or declaration, a macro call, a
   literal macro, or one end of a block (loop, IF, macro declaration, comment, separator,
   version header). Values are token texts; names, types and literals travel up as
   texts, everything else is built in the parse context. */

%require "3.8"
%define api.pure full
%define api.prefix {patyy}
%define api.token.prefix {TOK_}
%define api.header.include {"patterns/PatternGrammar.h"}
%param {zop::PatternParseContext& context}

%expect 0

%code requires {
#include "patterns/PatternParseContext.h"

#include <string>

/* Not trivially copyable, so the stacks are never relocated: they keep their first
   size. */
#define PATYYSTYPE std::u16string
}

%code {
#include "patterns/CommandKind.h"
#include "patterns/PatternTokens.h"
#include "types/ScannerEngine.h"

namespace {

using zop::CommandKind;
using zop::Negation;
using zop::Operator;
using zop::TermKind;
using zop::VariableKind;

// After a scanner problem (reported already) the parse ends without a message.
int patyylex(PATYYSTYPE* value, zop::PatternParseContext& context) {
  const int code = context.NextToken(*value);
  return code == zop::PINX_scan::kFatal ? TOK_PATYYerror : code;
}

void patyyerror(zop::PatternParseContext& context, const char* message) {
  context.ReportParserError(message);
}

} // namespace

/* Room for 150 stacked states; one more is a stack overflow. */
#define YYINITDEPTH 151
#define YYMAXDEPTH YYINITDEPTH
}

/* In this order the codes are those of patterns/PatternTokens.h. */
%token STRING_LITERAL INTEGER_NUMBER FLOAT_NUMBER BOOL_LITERAL
%token PATTERN SCRIPT MAIN OPEN_BRACKET CLOSE_BRACKET SET GET ZOP
%token IDENT COLON_NAME COLON_TILDE SEPARATOR COMMENT VERSION
%token BEGIN CHANGE EXTEND END ALL IF NEWLINE_ESCAPE SCOPE
%token ADD_ASSIGN SUBTRACT_ASSIGN DIVIDE_ASSIGN MULTIPLY_ASSIGN MODULO_ASSIGN
%token OR_ASSIGN AND_ASSIGN ASSIGN
%token ADD SUBTRACT DIVIDE MULTIPLY MODULO OR AND
%token EQUAL NOT_EQUAL LESS LESS_EQUAL GREATER GREATER_EQUAL
%token TEXT_PIECE CHAR_ESCAPE

%left ADD SUBTRACT OR
%left MULTIPLY DIVIDE MODULO AND

%start patternText

%%

patternText
  : textItem
  | patternText textItem
  ;

/* Both alternatives append their command before the next token is scanned. */
textItem
  : TEXT_PIECE
      { context.AppendStream($1); }
  | command
  ;

command
  : '$' commandBody '$'
      { if (!context.CloseCommand()) YYABORT; }
  ;

commandBody
  : simpleCommand
      { context.SetPlainCommand(); }
  | BEGIN blockHead
      { context.SetBlockCommand(zop::BlockMarker::cmd_begin, $1); }
  | END blockHead
      { context.SetBlockCommand(zop::BlockMarker::cmd_end, $1); }
  ;

blockHead
  : ALL listName
      { context.SetSingleLoop($1); }
  | ALL listName loopMode listName
      { context.SetDoubleLoop($1); }
  | IF callCondition
      { context.SetIfHead($1, CommandKind::cmd_with_condition_operand_macro); }
  | IF nameCondition
      { context.SetIfHead($1, CommandKind::cmd_with_condition_operand_identifier); }
  | IF escapeCondition
      { context.SetIfHead($1, CommandKind::cmd_with_condition_operand_placeholder_normal); }
  | IF comparison
      { context.SetComparisonHead(); }
  | macroDeclaration
  | commentHead
  | ZOP VERSION ASSIGN STRING_LITERAL
      { context.SetVersionHeader($1, $2, $4); }
  ;

listName
  : name
      { context.SetListName($1); }
  ;

loopMode
  : ','
      { context.SetLoopMode(zop::LoopMode::cmd_loop_mode_double_read, $1); }
  | EXTEND
      { context.SetLoopMode(zop::LoopMode::cmd_loop_mode_double_extend, $1); }
  | CHANGE
      { context.SetLoopMode(zop::LoopMode::cmd_loop_mode_double_change, $1); }
  ;

commentHead
  : COMMENT
      { context.SetVerbatimHead(CommandKind::cmd_comment, $1); }
  | SEPARATOR
      { context.SetVerbatimHead(CommandKind::cmd_separator, $1); }
  ;

macroDeclaration
  : PATTERN IDENT '(' parameterList ')'
      { context.DeclareMacro(CommandKind::cmd_declare_pattern_macro, $1, $2); }
  | MAIN IDENT '(' parameterList ')'
      { context.DeclareMacro(CommandKind::cmd_declare_main_macro, $1, $2); }
  | SCRIPT IDENT '(' parameterList ')'
      { context.DeclareMacro(CommandKind::cmd_declare_script_macro, $1, $2); }
  ;

parameterList
  : %empty
  | parameter
      { context.AppendParameter(); }
  | parameterList ',' parameter
      { context.AppendParameter(); }
  ;

parameter
  : parameterMode IDENT SCOPE parameterType
      { if (!context.NameParameter($2)) YYABORT; }
  ;

/* The empty mode is reduced only before the parameter's name: a parameter without '&'
   or '#'. */
parameterMode
  : '&'
      { context.SetParameterMode(true, $1); }
  | '#'
      { context.SetParameterMode(false, $1); }
  | %empty
      { context.ReportMissingParameterMode(); YYABORT; }
  ;

parameterType
  : identName
      { context.SetParameterType($1, false); }
  | identName OPEN_BRACKET CLOSE_BRACKET
      { context.SetParameterType($1, true); }
  ;

simpleCommand
  : statement
  | escapeCommand
  ;

escapeCommand
  : CHAR_ESCAPE INTEGER_NUMBER
      { context.SetEscape(CommandKind::cmd_wrongdollar, $2); }
  | NEWLINE_ESCAPE
      { context.SetEscape(CommandKind::cmd_newline, $1); }
  ;

statement
  : operand assignmentOperator expression
      { context.FinishAssignment(false); }
  | operand assignmentOperator castClause expression
      { context.FinishAssignment(true); }
  | operand SCOPE typeSpec
      { if (!context.FinishDeclaration($3, zop::DeclarationForm::kTypeOnly, false)) YYABORT; }
  | operand SCOPE typeSpec assignmentOperator expression
      { if (!context.FinishDeclaration($3, zop::DeclarationForm::kWithValue, false)) YYABORT; }
  | operand SCOPE typeSpec assignmentOperator castClause expression
      { if (!context.FinishDeclaration($3, zop::DeclarationForm::kWithValue, true)) YYABORT; }
  | '#' operand SCOPE typeSpec ASSIGN expression
      { if (!context.FinishDeclaration($4, zop::DeclarationForm::kConstant, false)) YYABORT; }
  | macroCall
      { context.SetCallStatement(); }
  | name
      { context.SetPlaceholder($1); }
  | STRING_LITERAL
      { context.SetLiteralMacro($1); }
  ;

operand
  : name
      { context.SetOperand($1, false); }
  | macroCall
      { context.SetCallOperand(); }
  | SCOPE identName
      { context.SetOperand($2, true); }
  ;

comparison
  : operand relationalOperator expression
      { context.SetComparison(); }
  ;

relationalOperator
  : EQUAL         { context.SetOperator(Operator::cmd_operator_equal, $1, Negation::condition_negation_no); }
  | NOT_EQUAL     { context.SetOperator(Operator::cmd_operator_equal, $1, Negation::cmd_condition_negation_yes); }
  | LESS          { context.SetOperator(Operator::cmd_operator_lt, $1, Negation::condition_negation_no); }
  | LESS_EQUAL    { context.SetOperator(Operator::cmd_operator_lte, $1, Negation::condition_negation_no); }
  | GREATER       { context.SetOperator(Operator::cmd_operator_gt, $1, Negation::condition_negation_no); }
  | GREATER_EQUAL { context.SetOperator(Operator::cmd_operator_gte, $1, Negation::condition_negation_no); }
  ;

assignmentOperator
  : ASSIGN          { context.SetOperator(Operator::cmd_operator_assign, u"=", Negation::None); }
  | ADD_ASSIGN      { context.SetOperator(Operator::cmd_operator_plus, u"+", Negation::None); }
  | SUBTRACT_ASSIGN { context.SetOperator(Operator::cmd_operator_minus, u"-", Negation::None); }
  | MULTIPLY_ASSIGN { context.SetOperator(Operator::cmd_operator_multiply, u"*", Negation::None); }
  | DIVIDE_ASSIGN   { context.SetOperator(Operator::cmd_operator_divide, u"/", Negation::None); }
  | MODULO_ASSIGN   { context.SetOperator(Operator::cmd_operator_modulo, u"%", Negation::None); }
  | OR_ASSIGN       { context.SetOperator(Operator::cmd_operator_or, u"||", Negation::None); }
  | AND_ASSIGN      { context.SetOperator(Operator::cmd_operator_and, u"&&", Negation::None); }
  ;

castClause
  : '(' SCOPE typeSpec ')'
      { context.SetCastType($3); }
  ;

/* The value is the type's name. */
typeSpec
  : identName typeIndex
  ;

typeIndex
  : %empty
      { context.SetTypeIndex(false); }
  | OPEN_BRACKET indexValue CLOSE_BRACKET
      { context.SetTypeIndex(true); }
  ;

indexValue
  : %empty
      { context.SetIndexValue(std::u16string(), std::u16string()); }
  | identName
      { context.SetIndexValue(std::u16string(), $1); }
  | INTEGER_NUMBER
      { context.SetIndexValue($1, std::u16string()); }
  ;

expression
  : name
      { context.AppendNameTerm($1); }
  | macroCall
      { context.AppendCallTerm(); }
  | BOOL_LITERAL
      { context.AppendLiteralTerm(VariableKind::ConstantBool, $1); }
  | STRING_LITERAL
      { context.AppendLiteralTerm(VariableKind::ConstantString, $1); }
  | INTEGER_NUMBER
      { context.AppendLiteralTerm(VariableKind::ConstantInteger, $1); }
  | FLOAT_NUMBER
      { context.AppendLiteralTerm(VariableKind::ConstantFloat, $1); }
  | '(' expression ')'
      { context.AppendParenthesisTerm(); }
  | ADD expression
      { context.AppendOperatorTerm(TermKind::Unary, Operator::cmd_operator_plus, u"+"); }
  | SUBTRACT expression
      { context.AppendOperatorTerm(TermKind::Unary, Operator::cmd_operator_minus, u"-"); }
  | expression ADD expression
      { context.AppendOperatorTerm(TermKind::Binary, Operator::cmd_operator_plus, u"+"); }
  | expression SUBTRACT expression
      { context.AppendOperatorTerm(TermKind::Binary, Operator::cmd_operator_minus, u"-"); }
  | expression OR expression
      { context.AppendOperatorTerm(TermKind::Binary, Operator::cmd_operator_or, u"||"); }
  | expression MULTIPLY expression
      { context.AppendOperatorTerm(TermKind::Binary, Operator::cmd_operator_multiply, u"*"); }
  | expression DIVIDE expression
      { context.AppendOperatorTerm(TermKind::Binary, Operator::cmd_operator_divide, u"/"); }
  | expression MODULO expression
      { context.AppendOperatorTerm(TermKind::Binary, Operator::cmd_operator_modulo, u"%"); }
  | expression AND expression
      { context.AppendOperatorTerm(TermKind::Binary, Operator::cmd_operator_and, u"&&"); }
  ;

macroCall
  : name '(' argumentList ')'
      { context.FinishCall($1); }
  ;

argumentList
  : %empty
  | argument
  | argumentList ',' argument
  ;

argument
  : name
      { context.AppendArgument(VariableKind::Unknown, $1, false); }
  | name OPEN_BRACKET CLOSE_BRACKET
      { context.AppendArgument(VariableKind::Unknown, $1, true); }
  | STRING_LITERAL
      { context.AppendArgument(VariableKind::ConstantString, $1, false); }
  | BOOL_LITERAL
      { context.AppendArgument(VariableKind::ConstantBool, $1, false); }
  | INTEGER_NUMBER
      { context.AppendArgument(VariableKind::ConstantInteger, $1, false); }
  | ADD INTEGER_NUMBER
      { context.AppendArgument(VariableKind::ConstantInteger, $1 + $2, false); }
  | SUBTRACT INTEGER_NUMBER
      { context.AppendArgument(VariableKind::ConstantInteger, $1 + $2, false); }
  | FLOAT_NUMBER
      { context.AppendArgument(VariableKind::ConstantFloat, $1, false); }
  | ADD FLOAT_NUMBER
      { context.AppendArgument(VariableKind::ConstantFloat, $1 + $2, false); }
  | SUBTRACT FLOAT_NUMBER
      { context.AppendArgument(VariableKind::ConstantFloat, $1 + $2, false); }
  ;

callCondition
  : macroCall
      { context.SetCallCondition(false); }
  | '!' macroCall
      { context.SetCallCondition(true); }
  ;

nameCondition
  : name
      { context.SetNameCondition($1, false); }
  | '!' name
      { context.SetNameCondition($2, true); }
  ;

escapeCondition
  : escapeCommand
      { context.SetEscapeCondition(false); }
  | '!' escapeCommand
      { context.SetEscapeCondition(true); }
  ;

/* Names travel as values: IDENT, then each ":part" appended. */
name
  : identName
  | colonName
      { if (!context.CheckColonName($1)) YYABORT; }
  ;

identName
  : IDENT
  | identName COLON_NAME
      { $$ = $1 + $2; }
  | identName COLON_TILDE
      { $$ = $1 + $2; }
  ;

colonName
  : COLON_NAME
  | COLON_TILDE
  | colonName COLON_NAME
      { $$ = $1 + $2; }
  | colonName COLON_TILDE
      { $$ = $1 + $2; }
  ;

%%

constexpr bool SameCode(patyytoken_kind_t grammar, zop::PatternToken scanner) {
  return static_cast<int>(grammar) == static_cast<int>(scanner);
}

static_assert(SameCode(TOK_STRING_LITERAL, zop::kPatStringLiteral) &&
              SameCode(TOK_BOOL_LITERAL, zop::kPatBoolLiteral) && SameCode(TOK_MAIN, zop::kPatMain) &&
              SameCode(TOK_ZOP, zop::kPatZop) && SameCode(TOK_IDENT, zop::kPatIdent) &&
              SameCode(TOK_COLON_TILDE, zop::kPatColonTilde) && SameCode(TOK_VERSION, zop::kPatVersion) &&
              SameCode(TOK_BEGIN, zop::kPatBegin) && SameCode(TOK_IF, zop::kPatIf) &&
              SameCode(TOK_SCOPE, zop::kPatScope) && SameCode(TOK_ASSIGN, zop::kPatAssign) &&
              SameCode(TOK_ADD, zop::kPatAdd) && SameCode(TOK_AND, zop::kPatAnd) &&
              SameCode(TOK_EQUAL, zop::kPatEqual) && SameCode(TOK_GREATER_EQUAL, zop::kPatGreaterEqual) &&
              SameCode(TOK_TEXT_PIECE, zop::kPatTextPiece) && SameCode(TOK_CHAR_ESCAPE, zop::kPatCharEscape),
              "the grammar's token codes are the scanner's");
