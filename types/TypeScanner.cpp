/*
 * Turns TYPE text into grammar tokens in two steps. Match pulls characters through the cursor and
 * accepts a rule at each length that fits, so that the longest one counts; Action then maps the
 * chosen rule to a token code or to nothing. Literals and comments are matched by their opening
 * characters alone, and Action reads the rest of them with Input. While that goes on, start_ and
 * the engine's token mark make messages point at the opening; for a literal, literal_ and
 * literalToken_ then replace the matched text in Text.
 */
#include "types/TypeScanner.h"

#include "foundation/CharacterTests.h"
#include "foundation/StringUtils.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageLocation.h"
#include "types/TypeTokens.h"


namespace zop {
namespace {

// In order: on equal length the earlier rule wins.
enum Rule : int {
  kRuleSlashText, // the five characters "//.*$"
  kRuleBlockComment,
  kRuleDollar,
  kRuleString,
  kRuleZopString,
  kRuleInteger,
  kRuleZopInteger,
  kRuleFloat,
  kRuleZopFloat,
  kRuleBool,
  kRuleZopBool,
  kRuleIdentifier,
  kRuleWhitespaces,
  kRuleSequence,
  kRuleAddon,
  kRuleList,
  kRuleChoice,
  kRulePermutation,
  kRuleDistance,
  kRuleNested,
  kRuleStream,
  kRuleOption,
  kRuleLine,
  kRuleType,
  kRuleBegin,
  kRuleEnd,
  kRuleZop,
  kRuleVersion,
  kRuleMarkOpen,
  kRuleMarkClose,
  kRuleNormalLiteral,
  kRuleEscapedLiteral,
  kRuleName,
  kRuleOpenBrace,
  kRuleCloseBrace,
  kRuleWordChar, // only a digit gets here
  kRuleDoubleColon,
  kRuleColon,
  kRuleSpace,
  kRuleOther,
  kRuleCount
};

// The token of each rule; 0 where the action decides.
constexpr int kRuleTokens[kRuleCount] = {
    0, 0, 0,
    kTokString, kTokString, kTokInteger, kTokInteger, kTokFloat, kTokFloat, kTokBool, kTokBool,
    kTokIdentifier, kTokWhitespaces,
    kTokSequence, kTokAddon, kTokList, kTokChoice, kTokPermutation, kTokDistance, kTokNested,
    kTokStream, kTokOption, kTokLine,
    kTokType, kTokBegin, kTokEnd, kTokZop, kTokVersion,
    kTokMarkOpen, kTokMarkClose,
    0, 0,
    kTokName,
    0, 0, 0,
    kTokDoubleColon, kTokColon,
    0, 0,
};

// Ties a spelling to the rule accepted when the word read equals it exactly, upper case included.
struct Keyword {
  std::u16string_view text;
  int rule;
};

// The order here is free, since KeywordGoesOn tries every entry. "$TYPE" is absent because
// MatchToken handles it under the dollar sign.
constexpr Keyword kKeywords[] = {
    {u"STRING", kRuleString},         {u"ZOP:STRING", kRuleZopString},
    {u"INTEGER", kRuleInteger},       {u"ZOP:INTEGER", kRuleZopInteger},
    {u"FLOAT", kRuleFloat},           {u"ZOP:FLOAT", kRuleZopFloat},
    {u"BOOL", kRuleBool},             {u"ZOP:BOOL", kRuleZopBool},
    {u"IDENTIFIER", kRuleIdentifier}, {u"WHITESPACES", kRuleWhitespaces},
    {u"SEQUENCE", kRuleSequence},     {u"ADDON", kRuleAddon},
    {u"LIST", kRuleList},             {u"CHOICE", kRuleChoice},
    {u"PERMUTATION", kRulePermutation}, {u"DISTANCE", kRuleDistance},
    {u"NESTED", kRuleNested},         {u"STREAM", kRuleStream},
    {u"OPTION", kRuleOption},         {u"LINE", kRuleLine},
    {u"BEGIN", kRuleBegin},           {u"END", kRuleEnd},
    {u"ZOP", kRuleZop},               {u"VERSION", kRuleVersion},
};

// The length of "ZOP:INTEGER", "PERMUTATION" and "WHITESPACES". It sizes the buffer in MatchWord,
// so a longer keyword must raise it or the buffer would overflow.
constexpr std::size_t kLongestKeyword = 11;

// Letters, digits and '_' of ASCII; nothing above U+007F.
bool IsWordChar(int c) { return c >= 0 && c < 0x80 && IsIdentifierChar(static_cast<char16_t>(c)); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsSpaceRuleChar(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether a keyword is longer than prefix and begins with it; exact becomes the rule of
// the keyword equal to prefix.
bool KeywordGoesOn(std::u16string_view prefix, int& exact) {
  // For the prefix "ZOP" exact becomes kRuleZop and the result is true, because "ZOP:STRING" goes
  // on. When no keyword equals the prefix, exact keeps the caller's value.
  bool longer = false;
  for (const Keyword& keyword : kKeywords) {
    if (!keyword.text.starts_with(prefix))
      continue;
    if (keyword.text.size() == prefix.size())
      exact = keyword.rule;
    else
      longer = true;
  }
  return longer;
}

// A name, with the keywords along the same characters ("ZOP:STRING" leaves the name at
// the colon).
void MatchWord(ScanCursor& in, char16_t first) {
  char16_t word[kLongestKeyword];
  std::size_t length = 0;
  word[length++] = first;
  bool name = true;
  // Two matches run side by side: name holds while all characters are word characters, keyword
  // while some keyword can still go on. "LISTING" accepts kRuleList at 4 characters, then
  // kRuleName up to 7, and the longer name wins.
  bool keyword = true;
  for (;;) {
    bool longer = false;
    if (keyword) {
      int exact = kNoRule;
      longer = KeywordGoesOn(std::u16string_view(word, length), exact);
      if (exact != kNoRule)
        in.Accept(exact);
    }
    // At the length of a keyword both rules are accepted, and the keyword wins because it stands
    // earlier in Rule.
    if (name)
      in.Accept(kRuleName);
    // "ZOP:X" stops here after the X; the last accepted match is still "ZOP" with 3 characters.
    if (!name && !longer)
      return;
    const int c = in.Next();
    if (c < 0)
      return;
    name = name && IsWordChar(c);
    // A character is stored only while a longer keyword exists, which keeps length within
    // kLongestKeyword.
    keyword = longer;
    if (keyword)
      word[length++] = static_cast<char16_t>(c);
  }
}

// Pulls the characters of text while they follow; true when all of them did.
bool MatchRest(ScanCursor& in, std::u16string_view text) {
  // The end of the text gives a negative value, which equals no expected character and so ends the
  // match as well.
  for (char16_t expected : text) {
    if (in.Next() != expected)
      return false;
  }
  return true;
}

void MatchToken(ScanCursor& in) {
  const int c = in.Next();
  if (c < 0)
    return;
  switch (c) {
  case u'/':
    // Accepted first as the fallback: a slash that opens nothing still becomes a one-character
    // token, even after more characters were pulled.
    in.Accept(kRuleOther);
    switch (in.Next()) {
    case u'*':
      // Just the two opening characters are matched; SkipBlockComment reads on to the end.
      in.Accept(kRuleBlockComment);
      return;
    case u'/':
      if (MatchRest(in, u".*$"))
        in.Accept(kRuleSlashText);
      return;
    default:
      return;
    }
  case u'$':
    in.Accept(kRuleDollar);
    if (MatchRest(in, u"TYPE"))
      in.Accept(kRuleType);
    return;
  case u'<':
    in.Accept(kRuleOther);
    if (in.Next() == u'<')
      in.Accept(kRuleMarkOpen);
    return;
  case u'>':
    in.Accept(kRuleOther);
    if (in.Next() == u'>')
      in.Accept(kRuleMarkClose);
    return;
  case u':':
    in.Accept(kRuleColon);
    if (in.Next() == u':')
      in.Accept(kRuleDoubleColon);
    return;
  case u'\'':
    in.Accept(kRuleNormalLiteral);
    return;
  case u'"':
    in.Accept(kRuleEscapedLiteral);
    return;
  case u'{':
    in.Accept(kRuleOpenBrace);
    return;
  case u'}':
    in.Accept(kRuleCloseBrace);
    return;
  default:
    break;
  }
  if (IsSpaceRuleChar(c)) {
    // Accepting after each character makes a whole run of white space one match.
    do
      in.Accept(kRuleSpace);
    while (IsSpaceRuleChar(in.Next()));
    return;
  }
  // This test must stand before IsWordChar, which also takes digits; otherwise a name could begin
  // with one. Each digit is a token of its own, so "12" gives two.
  if (IsDigit(c)) {
    in.Accept(kRuleWordChar);
    return;
  }
  if (IsWordChar(c)) {
    MatchWord(in, static_cast<char16_t>(c));
    return;
  }
  in.Accept(kRuleOther);
}

} // namespace

// One of the two names is set and the other stays empty, which is how PrintMessage tells them
// apart.
PinScanX::PinScanX(int entityKind, bool fromFile, const std::u16string& sourceName,
                   const std::u16string& text)
    : entityKind_(entityKind) {
  scan_.SetSourceName(sourceName);
  scan_.SetText(text);
  scan_.SetFileSource(fromFile);
  (fromFile ? filePath_ : streamName_) = sourceName;
}

int PinScanX::ReadChar() { return scan_.GetChar(); }

// Does nothing, so characters the engine writes out are dropped.
void PinScanX::WriteChar(int) {}

void PinScanX::PrintMessage(const std::u16string& text, int id, const std::u16string& detail) {
  ScanMessageLocation location;
  // With a token start marked, the message points at the opening of the literal or comment, not at
  // the place where reading stopped, which may be many lines further on.
  const bool inside = scan_.HasTokenStart();
  location.lineNumber = inside ? start_.line : scan_.Line();
  location.position = inside ? start_.column : scan_.Column();
  if (!scan_.IsQuiet())
    location.lineText = GetLineOfText(scan_.Text(), location.lineNumber);
  location.entityName = filePath_.empty() ? streamName_ : filePath_;
  location.fileKind = entityKind_;
  scan_.ReportSyntaxError(id, location, text, detail);
}

std::u16string_view PinScanX::Text() const {
  return literalToken_ ? std::u16string_view(literal_) : TokenText();
}

ScanMatch PinScanX::Match(ScanCursor& cursor, int) {
  MatchToken(cursor);
  return cursor.Result();
}

std::optional<int> PinScanX::Action(int rule) {
  // Cleared for every rule, so that Text does not return an earlier literal for the token that
  // follows it.
  literalToken_ = false;
  switch (rule) {
  case kRuleSlashText:
  case kRuleSpace:
    return std::nullopt;
  case kRuleBlockComment:
    return SkipBlockComment();
  case kRuleDollar:
    return DollarOrComment();
  case kRuleNormalLiteral:
    return ReadLiteral(u'\'');
  case kRuleEscapedLiteral:
    return ReadLiteral(u'"');
  case kRuleOpenBrace:
  case kRuleCloseBrace:
  case kRuleWordChar:
  // The character's own code serves as its token: "{" gives 123, while U+20AC gives kTokOtherChar.
  case kRuleOther: {
    // 0 would end the text, and a code above U+00FF could be another token's.
    const int c = TokenText()[0];
    return c == 0 || c > 0xFF ? kTokOtherChar : c;
  }
  default:
    return kRuleTokens[rule];
  }
}

// Where the current token began: its read offset, look-ahead and push-back taken off.
PinScanX::TextPoint PinScanX::TokenStart() const {
  const std::u16string& text = scan_.Text();
  const int read = scan_.ReadPosition();
  const int first = read - Buffered();
  // The scanner's line belongs to the read offset, so each line break between the token's start
  // and that offset takes one off.
  int line = scan_.Line();
  for (int i = first; i < read; ++i) {
    if (text[static_cast<std::size_t>(i)] == u'\n')
      --line;
  }
  int lineStart = scan_.LineStart();
  // The token began on an earlier line than the one being read, so its line start is searched
  // backwards. In "ab\n'c\nd" with first at 3 and the current line starting at 6, the search stops
  // at 3 and the column is 1.
  if (first < lineStart) {
    lineStart = first;
    while (lineStart > 0 && text[static_cast<std::size_t>(lineStart - 1)] != u'\n')
      --lineStart;
  }
  return {line, first - lineStart + 1}; // the column once its first character is read
}

void PinScanX::Enter(TextPoint start) {
  // Position and mark are set together, since PrintMessage uses start_ only while the mark is
  // there.
  start_ = start;
  scan_.MarkTokenStart();
}

std::optional<int> PinScanX::SkipBlockComment() {
  Enter(TokenStart());
  for (int previous = 0;;) {
    const int c = Input();
    if (c < 0) {
      PrintMessage(std::u16string(), msg::ERR_DECL_TYPE_COMM_1, std::u16string());
      return kFatal;
    }
    if (previous == u'*' && c == u'/')
      break;
    previous = c;
  }
  scan_.ClearTokenStart();
  return std::nullopt;
}

// "$", or a comment from "$/*" to the first "*/$" read after it, white space allowed
// between the three.
std::optional<int> PinScanX::DollarOrComment() {
  // Taken before Input moves the read offset on, though it is used only if this proves to be a
  // comment.
  const TextPoint start = TokenStart();
  const int slash = Input();
  if (slash != u'/') {
    Unput(slash);
    return u'$';
  }
  const int star = Input();
  if (star != u'*') {
    // Pushed back in reverse, so that the slash is read again before the character after it.
    Unput(star);
    Unput(u'/');
    return u'$';
  }
  Enter(start);
  int last[3] = {0, 0, 0};
  for (;;) {
    const int c = Input();
    if (c < 0) {
      PrintMessage(std::u16string(), msg::ERR_DECL_PATTERN_COMM_1, std::u16string());
      return kFatal;
    }
    if (IsSpaceOrControl(static_cast<char16_t>(c)))
      continue;
    last[0] = last[1];
    last[1] = last[2];
    last[2] = c;
    if (last[0] == u'*' && last[1] == u'/' && last[2] == u'$')
      break;
  }
  scan_.ClearTokenStart();
  return std::nullopt;
}

std::optional<int> PinScanX::ReadLiteral(char16_t quote) {
  Enter(TokenStart());
  // The opening quote is already consumed by the match, so it is put in by hand.
  literal_.assign(1, quote);
  for (;;) {
    const int c = Input();
    if (c < 0) {
      PrintMessage(std::u16string(), quote == u'\'' ? msg::ERR_DECL_TYPE_LIT_1 : msg::ERR_DECL_TYPE_LIT_2, std::u16string());
      return kFatal;
    }
    literal_ += static_cast<char16_t>(c);
    if (c != quote)
      continue;
    // A quote ends the literal only if no second one follows. 'it''s' reads on past the doubled
    // quote and is kept with all 7 characters.
    const int next = Input();
    if (next == quote) {
      literal_ += quote;
      continue;
    }
    Unput(next);
    break;
  }
  scan_.ClearTokenStart();
  // Set only once the literal is complete; an unterminated one leaves through kFatal with the flag
  // still false.
  literalToken_ = true;
  return quote == u'\'' ? kTokNormalLiteral : kTokEscapedLiteral;
}

} // namespace zop
