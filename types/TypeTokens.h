// Token codes of the TYPE language, shared by its scanner and its grammar. A single
// character that is no token of its own (such as '$', '=', '{', '}') is its own code.
#pragma once

namespace zop {

enum TypeToken : int {
  kTokName = 257,
  // Category words.
  kTokSequence = 258,
  kTokAddon = 259,
  kTokList = 260,
  kTokChoice = 261,
  kTokPermutation = 262,
  kTokDistance = 263,
  kTokNested = 264,
  kTokStream = 265,
  kTokOption = 266,
  kTokLine = 267,
  kTokDoubleColon = 268, // "::"
  kTokColon = 269,       // ":"
  // Elementary type words, with or without "ZOP:".
  kTokString = 270,
  kTokInteger = 271,
  kTokFloat = 272,
  kTokBool = 273,
  kTokIdentifier = 274,
  kTokWhitespaces = 275,
  kTokType = 276,           // "$TYPE"
  kTokEscapedLiteral = 277, // "..."
  kTokNormalLiteral = 278,  // '...'
  kTokMarkOpen = 281,       // "<<"
  kTokMarkClose = 282,      // ">>"
  kTokBegin = 283,
  kTokEnd = 284,
  kTokZop = 285,
  kTokVersion = 286,
  // A UTF-16 unit above U+00FF, or U+0000, outside literals and comments. No rule takes
  // it; its own code could be one of the codes above, or the end of the text.
  kTokOtherChar = 287,
};

} // namespace zop
