// The token rules of the MAIN, PATTERN and SCRIPT scanner and their matcher: which rule
// the longest token at the cursor takes, and the token code of a keyword. The scanner's
// actions (PatternScanner.h) turn each rule into a token.
#pragma once

#include "types/ScannerEngine.h"

#include <string_view>

namespace zop {

// The token rules in priority order: on equal length the earlier rule wins.
enum PatternRule : int {
  kRuleTextDollar,
  kRuleCommandDollar,
  kRuleNewlineEscape,
  kRuleOpenBracket,
  kRuleCloseBracket,
  kRuleAddAssign,
  kRuleSubtractAssign,
  kRuleDivideAssign,
  kRuleMultiplyAssign,
  kRuleModuloAssign,
  kRuleOrAssign,
  kRuleAndAssign,
  kRuleAssign,
  kRuleAdd,
  kRuleSubtract,
  kRuleDivide,
  kRuleMultiply,
  kRuleModulo,
  kRuleOr,
  kRuleAnd,
  kRuleScope,
  kRuleEqual,
  kRuleNotEqual,
  kRuleLess,
  kRuleLessEqual,
  kRuleGreater,
  kRuleGreaterEqual,
  kRuleColonTilde,
  kRuleCharEscape,
  kRuleString,
  kRuleColonName,
  kRuleName,
  kRuleCommandInteger,
  kRuleInteger,
  kRuleExponentFloat,   // 1e5
  kRuleFractionFloat,   // .5, 1.5
  kRuleTrailingDotFloat, // 1., 1.5
  kRuleBlanks,
  kRuleLineFeed,
  kRuleOperatorChar,
  kRuleDigitWord, // 12ab in a command
  kRuleWord,
  kRuleSpace,
  kRuleOther,
  kPatternRuleCount
};

// The token code of a keyword (exact, case-sensitive), -1 for any other word.
int LookupPatternKeyword(std::u16string_view word);

// Pulls characters from cursor exactly as long as some rule can still go on, in a command
// (between two '$') or in text, and marks every prefix that a rule accepts.
ScanMatch MatchPatternToken(ScanCursor& cursor, bool inCommand);

} // namespace zop
