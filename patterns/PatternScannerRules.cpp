// The matcher of the MAIN, PATTERN and SCRIPT scanner: for each start condition it pulls
// characters exactly as long as some token rule can still go on, and marks every prefix
// that a rule accepts. Only ASCII has classes; every other unit is an "other" character.
#include "patterns/PatternScannerRules.h"

#include "foundation/CharacterTests.h"
#include "patterns/PatternTokens.h"

#include <initializer_list>
#include <iterator>
#include <string_view>

namespace zop {
namespace {

struct Keyword {
  std::u16string_view text;
  int token;
};

constexpr Keyword kKeywords[] = {
    {u"TRUE", kPatBoolLiteral}, {u"FALSE", kPatBoolLiteral}, {u"ZOP", kPatZop},
    {u"VERSION", kPatVersion},  {u"SEPARATOR", kPatSeparator}, {u"COMMENT", kPatComment},
    {u"MAIN", kPatMain},        {u"SCRIPT", kPatScript},     {u"PATTERN", kPatPattern},
    {u"BEGIN", kPatBegin},      {u"END", kPatEnd},           {u"ALL", kPatAll},
    {u"CHANGE", kPatChange},    {u"EXTEND", kPatExtend},     {u"IF", kPatIf},
    {u"SET", kPatSet},          {u"GET", kPatGet},
};

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsWordChar(int c) { return c >= 0 && c < 0x80 && IsIdentifierChar(static_cast<char16_t>(c)); }
bool IsWordStart(int c) { return IsWordChar(c) && !IsDigit(c); }
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\r' || c == '\f'; }

// Single characters that are their own token in a command; the others of the list
// ('%', '*', '<', ...) are taken by longer rules or by rules listed before.
bool IsOperatorChar(int c) {
  constexpr std::u16string_view kChars = u"!#%&'()*+,-/;<=>?[]~";
  return c > 0 && c < 0x80 && kChars.find(static_cast<char16_t>(c)) != std::u16string_view::npos;
}

// The number rules as small automata over character classes; -1 is no way on.
enum NumberClass { kDigit, kDot, kExponent, kSign, kFloatSuffix, kLongSuffix, kUnsignedSuffix,
                   kNoClass, kClassCount };

NumberClass ClassOf(int c) {
  if (IsDigit(c))
    return kDigit;
  switch (c) {
  case '.': return kDot;
  case 'e': case 'E': return kExponent;
  case '+': case '-': return kSign;
  case 'f': case 'F': return kFloatSuffix;
  case 'l': case 'L': return kLongSuffix;
  case 'u': case 'U': return kUnsignedSuffix;
  default: return kNoClass;
  }
}

constexpr int kStates = 8;
// Rows left out would lead to state 0: every automaton lists its rows up to its last state.
using Transitions = int[kStates][kClassCount];

// The states in states as a set: bit s for state s.
constexpr unsigned StateSet(std::initializer_list<int> states) {
  unsigned set = 0;
  for (int state : states)
    set |= 1u << state;
  return set;
}

struct NumberAutomaton {
  PatternRule rule;
  Transitions next;   // by state and class
  unsigned accepting; // StateSet of the states that end a number
  bool Accepts(int state) const { return (accepting >> state & 1u) != 0; }
};

// Columns: digit . e/E +/- f/F l/L u/U other.
constexpr NumberAutomaton kNumbers[] = {
    // digits, then any of u U l L
    {kRuleInteger,
     {{1, -1, -1, -1, -1, -1, -1, -1},
      {1, -1, -1, -1, -1, 2, 2, -1},
      {-1, -1, -1, -1, -1, 2, 2, -1}},
     StateSet({1, 2})},
    // digits, exponent with optional sign, optional f F l L
    {kRuleExponentFloat,
     {{1, -1, -1, -1, -1, -1, -1, -1},
      {1, -1, 2, -1, -1, -1, -1, -1},
      {4, -1, -1, 3, -1, -1, -1, -1},
      {4, -1, -1, -1, -1, -1, -1, -1},
      {4, -1, -1, -1, 5, 5, -1, -1},
      {-1, -1, -1, -1, -1, -1, -1, -1}},
     StateSet({4, 5})},
    // optional digits, '.', digits, optional exponent, optional suffix
    {kRuleFractionFloat,
     {{1, 2, -1, -1, -1, -1, -1, -1},
      {1, 2, -1, -1, -1, -1, -1, -1},
      {3, -1, -1, -1, -1, -1, -1, -1},
      {3, -1, 4, -1, 7, 7, -1, -1},
      {6, -1, -1, 5, -1, -1, -1, -1},
      {6, -1, -1, -1, -1, -1, -1, -1},
      {6, -1, -1, -1, 7, 7, -1, -1},
      {-1, -1, -1, -1, -1, -1, -1, -1}},
     StateSet({3, 6, 7})},
    // digits, '.', optional digits, optional exponent, optional suffix
    {kRuleTrailingDotFloat,
     {{1, -1, -1, -1, -1, -1, -1, -1},
      {1, 2, -1, -1, -1, -1, -1, -1},
      {2, -1, 4, -1, 7, 7, -1, -1},
      {-1, -1, -1, -1, -1, -1, -1, -1},
      {6, -1, -1, 5, -1, -1, -1, -1},
      {6, -1, -1, -1, -1, -1, -1, -1},
      {6, -1, -1, -1, 7, 7, -1, -1},
      {-1, -1, -1, -1, -1, -1, -1, -1}},
     StateSet({2, 6, 7})},
};

constexpr int kNumberCount = static_cast<int>(std::size(kNumbers));

bool HasWayOn(const NumberAutomaton& automaton, int state) {
  for (int next : automaton.next[state]) {
    if (next >= 0)
      return true;
  }
  return false;
}

// A token that begins with a digit or '.': the number rules and a word run side by
// side. In text the word is rule 42; in a command a word of a digit is rule 41.
void MatchNumber(ScanCursor& in, int c, bool command) {
  if (c == '.')
    in.Accept(kRuleOther);
  int states[kNumberCount] = {};
  bool word = true;
  for (;;) {
    const NumberClass cls = ClassOf(c);
    bool wayOn = false;
    for (int i = 0; i < kNumberCount; ++i) {
      if (states[i] < 0)
        continue;
      const NumberAutomaton& automaton = kNumbers[i];
      const int next = automaton.next[states[i]][cls];
      states[i] = next;
      if (next < 0)
        continue;
      if (automaton.Accepts(next)) {
        const bool integer = automaton.rule == kRuleInteger;
        in.Accept(integer && command ? kRuleCommandInteger : automaton.rule);
      }
      wayOn = wayOn || HasWayOn(automaton, next);
    }
    word = word && IsWordChar(c);
    if (word) {
      in.Accept(command ? kRuleDigitWord : kRuleWord);
      wayOn = true;
    }
    if (!wayOn)
      return;
    c = in.Next();
    if (c < 0)
      return;
  }
}

// Accepts rule when the next character is expected.
bool Then(ScanCursor& in, int expected, PatternRule rule) {
  if (in.Next() != expected)
    return false;
  in.Accept(rule);
  return true;
}

void MatchCommand(ScanCursor& in, int c) {
  switch (c) {
  case '$': in.Accept(kRuleCommandDollar); return;
  case '"': in.Accept(kRuleString); return;
  case '\n': in.Accept(kRuleLineFeed); return;
  case '[': in.Accept(kRuleOpenBracket); return;
  case ']': in.Accept(kRuleCloseBracket); return;
  case '\\': {
    in.Accept(kRuleOther);
    const int next = in.Next();
    if (next == 'n')
      in.Accept(kRuleNewlineEscape);
    else if (next == 'u')
      in.Accept(kRuleCharEscape);
    return;
  }
  case '+': in.Accept(kRuleAdd); Then(in, '=', kRuleAddAssign); return;
  case '-': in.Accept(kRuleSubtract); Then(in, '=', kRuleSubtractAssign); return;
  case '/': in.Accept(kRuleDivide); Then(in, '=', kRuleDivideAssign); return;
  case '*': in.Accept(kRuleMultiply); Then(in, '=', kRuleMultiplyAssign); return;
  case '%': in.Accept(kRuleModulo); Then(in, '=', kRuleModuloAssign); return;
  case '=': in.Accept(kRuleAssign); Then(in, '=', kRuleEqual); return;
  case '!': in.Accept(kRuleOperatorChar); Then(in, '=', kRuleNotEqual); return;
  case '<': in.Accept(kRuleLess); Then(in, '=', kRuleLessEqual); return;
  case '>': in.Accept(kRuleGreater); Then(in, '=', kRuleGreaterEqual); return;
  case '|':
    in.Accept(kRuleOther);
    if (Then(in, '|', kRuleOr))
      Then(in, '=', kRuleOrAssign);
    return;
  case '&':
    in.Accept(kRuleOperatorChar);
    if (Then(in, '&', kRuleAnd))
      Then(in, '=', kRuleAndAssign);
    return;
  case ':': {
    in.Accept(kRuleOther);
    const int next = in.Next();
    if (next == ':') {
      in.Accept(kRuleScope);
    } else if (next == '~') {
      in.Accept(kRuleColonTilde);
    } else if (IsWordStart(next)) {
      do
        in.Accept(kRuleColonName);
      while (IsWordChar(in.Next()));
    }
    return;
  }
  default:
    break;
  }
  if (IsBlank(c)) {
    do
      in.Accept(kRuleBlanks);
    while (IsBlank(in.Next()));
    return;
  }
  in.Accept(IsOperatorChar(c) ? kRuleOperatorChar : kRuleOther);
}

} // namespace

int LookupPatternKeyword(std::u16string_view word) {
  for (const Keyword& keyword : kKeywords) {
    if (keyword.text == word)
      return keyword.token;
  }
  return -1;
}

ScanMatch MatchPatternToken(ScanCursor& in, bool command) {
  const int c = in.Next();
  if (c < 0)
    return in.Result();
  if (IsDigit(c) || c == '.') {
    MatchNumber(in, c, command);
  } else if (IsWordStart(c)) {
    const PatternRule rule = command ? kRuleName : kRuleWord;
    do
      in.Accept(rule);
    while (IsWordChar(in.Next()));
  } else if (command) {
    MatchCommand(in, c);
  } else if (c == '$') {
    in.Accept(kRuleTextDollar);
  } else {
    in.Accept(c == ' ' || c == '\t' || c == '\n' ? kRuleSpace : kRuleOther);
  }
  return in.Result();
}

} // namespace zop
