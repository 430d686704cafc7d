/* The TYPE language: a header, one $TYPE block of declarations, a footer. Each
   declaration is "::" Name "=" "::" Category; a category holds literals and elements,
   an element's type is an elementary word, a sub-type name, a nested category or one of
   the reference forms A:B, $K$ and $A:K$. The actions build the items in the parse
   context. */

%require "3.8"
%define api.pure full
%define api.prefix {typeyy}
%define api.token.prefix {TOK_}
%define api.header.include {"types/TypeGrammar.h"}
%param {zop::TypeParseContext& context}

/* After a sub-type name, ':' makes the name a qualifier (x::Sub :y is Sub:y). */
%expect 1

%code requires {
#include "types/TypeParser.h"

/* Not trivially copyable, so the stacks are never relocated: they keep their first
   size. */
#define TYPEYYSTYPE zop::TypeGrammarValue
}

%code {
#include "types/ScannerEngine.h"
#include "types/TypeTokens.h"

namespace {

// After a scanner problem (reported already) the parse ends without a message.
int typeyylex(TYPEYYSTYPE* value, zop::TypeParseContext& context) {
  const int code = context.NextToken(*value);
  return code == zop::PINX_scan::kFatal ? TOK_TYPEYYerror : code;
}

void typeyyerror(zop::TypeParseContext& context, const char* message) {
  context.ReportParserError(message);
}

} // namespace

/* Room for 150 entries: 27 nested named categories (34 without names) fit. */
#define YYINITDEPTH 151
#define YYMAXDEPTH YYINITDEPTH
}

%token NAME 257
%token SEQUENCE 258 ADDON 259 LIST 260 CHOICE 261 PERMUTATION 262 DISTANCE 263
%token NESTED 264 STREAM 265 OPTION 266 LINE 267
%token DOUBLE_COLON 268 COLON 269
%token STRING 270 INTEGER 271 FLOAT 272 BOOL 273 IDENTIFIER 274 WHITESPACES 275
%token TYPE 276 ESCAPED_LITERAL 277 NORMAL_LITERAL 278
%token MARK_OPEN 281 MARK_CLOSE 282
%token BEGIN 283 END 284 ZOP 285 VERSION 286

%start TypeFile

%%

TypeFile
  : Header TypeBlock Footer
      { if (!context.CheckVersions()) YYABORT; }
  ;

Header
  : '$' BEGIN ZOP VERSION '=' ESCAPED_LITERAL '$'
      { context.SetHeader($6.text); }
  ;

Footer
  : '$' END ZOP VERSION '=' ESCAPED_LITERAL '$'
      { context.SetFooter($6.text); }
  ;

TypeBlock
  : TYPE Declarations '$'
  ;

Declarations
  : %empty
  | Declarations Declaration
      { if (!context.AddDeclaration()) YYABORT; }
  ;

Declaration
  : DOUBLE_COLON TypeName '=' Definition
      { context.DeclareType($2); }
  ;

TypeName
  : NAME
      { $$.line = context.Line(); $$.offset = context.Offset(); }
  ;

Definition
  : DOUBLE_COLON Category
  ;

Category
  : CategoryWord '{' Items '}'
      { context.CloseRoot($1.line); }
  ;

CategoryWord
  : OPTION      { context.SetCategoryWord($$, zop::VariableKind::Option); }
  | LINE        { context.SetCategoryWord($$, zop::VariableKind::Line); }
  | STREAM      { context.SetCategoryWord($$, zop::VariableKind::CategoryStream); }
  | NESTED      { context.SetCategoryWord($$, zop::VariableKind::Nested); }
  | DISTANCE    { context.SetCategoryWord($$, zop::VariableKind::Distance); }
  | PERMUTATION { context.SetCategoryWord($$, zop::VariableKind::Permutation); }
  | CHOICE      { context.SetCategoryWord($$, zop::VariableKind::Choice); }
  | LIST        { context.SetCategoryWord($$, zop::VariableKind::List); }
  | ADDON       { context.SetCategoryWord($$, zop::VariableKind::AddOn); }
  | SEQUENCE    { context.SetCategoryWord($$, zop::VariableKind::Sequence); }
  ;

/* The empty Items opens the category whose '{' was just read. */
Items
  : %empty
      { context.OpenCategory(); }
  | Items Item
      { context.AppendItem(); }
  ;

Item
  : DOUBLE_COLON ItemType
  | ItemName DOUBLE_COLON ItemType
      { context.NameItem($1); }
  | Literal
      { context.SetLiteral($1, false); }
  | MARK_OPEN Literal MARK_CLOSE
      { context.SetLiteral($2, true); }
  ;

ItemName
  : COLON NAME
      { $$ = $2; $$.offset = context.Offset(); }
  | NAME
      { $$.offset = context.Offset(); }
  ;

/* Offsets as the scanner stood when each name was known to be a qualifier, a reference
   or a second part: behind the ':' or '$' after a name, behind a closing name. */
ItemType
  : CategoryWord '{' Items '}'
      { context.CloseCategory(); }
  | '$' NAME COLON NAME '$'
      { context.SetDollarPair($2.text, $3.offset, $4); }
  | '$' NAME '$'
      { context.SetDollarElement($2.text, $3.offset); }
  | NAME COLON NAME
      { context.SetColonPair($1.text, $2.offset, $3); }
  | NAME
      {
        $$.code = static_cast<int>(zop::kSubtypeReferenceKind);
        $$.typeName = $1.text;
        $$.offset = context.Offset();
        context.SetTypedElement($$);
      }
  | ElementaryType
      { context.SetTypedElement($1); }
  ;

ElementaryType
  : WHITESPACES { context.SetElementaryType($$, zop::VariableKind::WhiteSpaces, u"WHITESPACE"); }
  | IDENTIFIER  { context.SetElementaryType($$, zop::VariableKind::Identifier, u"IDENTIFIER"); }
  | STRING      { context.SetElementaryType($$, zop::VariableKind::String, u"STRING"); }
  | BOOL        { context.SetElementaryType($$, zop::VariableKind::Bool, u"BOOL"); }
  | FLOAT       { context.SetElementaryType($$, zop::VariableKind::Float, u"FLOAT"); }
  | INTEGER     { context.SetElementaryType($$, zop::VariableKind::Integer, u"INTEGER"); }
  ;

Literal
  : NORMAL_LITERAL
      { $$.code = static_cast<int>(zop::TypeItemForm::NormalLiteral); $$.offset = context.Offset(); }
  | ESCAPED_LITERAL
      { $$.code = static_cast<int>(zop::TypeItemForm::EscapedLiteral); $$.offset = context.Offset(); }
  ;

%%

constexpr bool SameCode(typeyytoken_kind_t grammar, zop::TypeToken scanner) {
  return static_cast<int>(grammar) == static_cast<int>(scanner);
}

static_assert(SameCode(TOK_NAME, zop::kTokName) && SameCode(TOK_SEQUENCE, zop::kTokSequence) &&
              SameCode(TOK_LINE, zop::kTokLine) && SameCode(TOK_DOUBLE_COLON, zop::kTokDoubleColon) &&
              SameCode(TOK_COLON, zop::kTokColon) && SameCode(TOK_STRING, zop::kTokString) &&
              SameCode(TOK_WHITESPACES, zop::kTokWhitespaces) && SameCode(TOK_TYPE, zop::kTokType) &&
              SameCode(TOK_ESCAPED_LITERAL, zop::kTokEscapedLiteral) &&
              SameCode(TOK_NORMAL_LITERAL, zop::kTokNormalLiteral) &&
              SameCode(TOK_MARK_OPEN, zop::kTokMarkOpen) && SameCode(TOK_MARK_CLOSE, zop::kTokMarkClose) &&
              SameCode(TOK_BEGIN, zop::kTokBegin) && SameCode(TOK_VERSION, zop::kTokVersion),
              "the grammar's token codes are the scanner's");
