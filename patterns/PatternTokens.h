// Token codes of the MAIN, PATTERN and SCRIPT language, shared by its scanner and its
// grammar. They are the codes bison 3.8 gives the grammar's %token declarations when
// these come in this order, without numbers, before any precedence line (bison keeps
// 256 for its error token and 257 for an invalid one). A single character that is no
// token of its own ('$', '(', ')', ',', '!', '&', '#', ...) is its own code.
#pragma once

namespace zop {

enum PatternToken : int {
  kPatStringLiteral = 258, // with its quotes, doubled quotes kept
  kPatIntegerNumber = 259,
  kPatFloatNumber = 260,
  kPatBoolLiteral = 261, // "TRUE" or "FALSE"
  kPatPattern = 262,
  kPatScript = 263,
  kPatMain = 264,
  kPatOpenBracket = 265,  // "[", its value empty
  kPatCloseBracket = 266, // "]", its value empty
  kPatSet = 267,
  kPatGet = 268,
  kPatZop = 269,
  kPatIdent = 270,
  kPatColonName = 271, // ":name"
  kPatColonTilde = 272, // ":~"
  kPatSeparator = 273,
  kPatComment = 274,
  kPatVersion = 275,
  kPatBegin = 276,
  kPatChange = 277,
  kPatExtend = 278,
  kPatEnd = 279,
  kPatAll = 280,
  kPatIf = 281,
  kPatNewlineEscape = 282, // "\n" as two characters
  kPatScope = 283,         // "::"
  kPatAddAssign = 284,
  kPatSubtractAssign = 285,
  kPatDivideAssign = 286,
  kPatMultiplyAssign = 287,
  kPatModuloAssign = 288,
  kPatOrAssign = 289,
  kPatAndAssign = 290,
  kPatAssign = 291,
  kPatAdd = 292,
  kPatSubtract = 293,
  kPatDivide = 294,
  kPatMultiply = 295,
  kPatModulo = 296,
  kPatOr = 297,
  kPatAnd = 298,
  kPatEqual = 299,
  kPatNotEqual = 300,
  kPatLess = 301,
  kPatLessEqual = 302,
  kPatGreater = 303,
  kPatGreaterEqual = 304,
  kPatTextPiece = 305,
  kPatCharEscape = 306, // "\u" as two characters
};

} // namespace zop
