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

struct Keyword {
  std::wstring_view text;
  int rule;
};

constexpr Keyword kKeywords[] = {
    {L"STRING", kRuleString},         {L"ZOP:STRING", kRuleZopString},
    {L"INTEGER", kRuleInteger},       {L"ZOP:INTEGER", kRuleZopInteger},
    {L"FLOAT", kRuleFloat},           {L"ZOP:FLOAT", kRuleZopFloat},
    {L"BOOL", kRuleBool},             {L"ZOP:BOOL", kRuleZopBool},
    {L"IDENTIFIER", kRuleIdentifier}, {L"WHITESPACES", kRuleWhitespaces},
    {L"SEQUENCE", kRuleSequence},     {L"ADDON", kRuleAddon},
    {L"LIST", kRuleList},             {L"CHOICE", kRuleChoice},
    {L"PERMUTATION", kRulePermutation}, {L"DISTANCE", kRuleDistance},
    {L"NESTED", kRuleNested},         {L"STREAM", kRuleStream},
    {L"OPTION", kRuleOption},         {L"LINE", kRuleLine},
    {L"BEGIN", kRuleBegin},           {L"END", kRuleEnd},
    {L"ZOP", kRuleZop},               {L"VERSION", kRuleVersion},
};

constexpr std::size_t kLongestKeyword = 11;

// Letters, digits and '_' of ASCII; nothing above U+007F.
bool IsWordChar(int c) { return c >= 0 && c < 0x80 && IsIdentifierChar(static_cast<wchar_t>(c)); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsSpaceRuleChar(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether a keyword is longer than prefix and begins with it; exact becomes the rule of
// the keyword equal to prefix.
bool KeywordGoesOn(std::wstring_view prefix, int& exact) {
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
void MatchWord(ScanCursor& in, wchar_t first) {
  wchar_t word[kLongestKeyword];
  std::size_t length = 0;
  word[length++] = first;
  bool name = true;
  bool keyword = true;
  for (;;) {
    bool longer = false;
    if (keyword) {
      int exact = kNoRule;
      longer = KeywordGoesOn(std::wstring_view(word, length), exact);
      if (exact != kNoRule)
        in.Accept(exact);
    }
    if (name)
      in.Accept(kRuleName);
    if (!name && !longer)
      return;
    const int c = in.Next();
    if (c < 0)
      return;
    name = name && IsWordChar(c);
    keyword = longer;
    if (keyword)
      word[length++] = static_cast<wchar_t>(c);
  }
}

// Pulls the characters of text while they follow; true when all of them did.
bool MatchRest(ScanCursor& in, std::wstring_view text) {
  for (wchar_t expected : text) {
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
  case L'/':
    in.Accept(kRuleOther);
    switch (in.Next()) {
    case L'*':
      in.Accept(kRuleBlockComment);
      return;
    case L'/':
      if (MatchRest(in, L".*$"))
        in.Accept(kRuleSlashText);
      return;
    default:
      return;
    }
  case L'$':
    in.Accept(kRuleDollar);
    if (MatchRest(in, L"TYPE"))
      in.Accept(kRuleType);
    return;
  case L'<':
    in.Accept(kRuleOther);
    if (in.Next() == L'<')
      in.Accept(kRuleMarkOpen);
    return;
  case L'>':
    in.Accept(kRuleOther);
    if (in.Next() == L'>')
      in.Accept(kRuleMarkClose);
    return;
  case L':':
    in.Accept(kRuleColon);
    if (in.Next() == L':')
      in.Accept(kRuleDoubleColon);
    return;
  case L'\'':
    in.Accept(kRuleNormalLiteral);
    return;
  case L'"':
    in.Accept(kRuleEscapedLiteral);
    return;
  case L'{':
    in.Accept(kRuleOpenBrace);
    return;
  case L'}':
    in.Accept(kRuleCloseBrace);
    return;
  default:
    break;
  }
  if (IsSpaceRuleChar(c)) {
    do
      in.Accept(kRuleSpace);
    while (IsSpaceRuleChar(in.Next()));
    return;
  }
  if (IsDigit(c)) {
    in.Accept(kRuleWordChar);
    return;
  }
  if (IsWordChar(c)) {
    MatchWord(in, static_cast<wchar_t>(c));
    return;
  }
  in.Accept(kRuleOther);
}

} // namespace

PinScanX::PinScanX(int entityKind, bool fromFile, const std::wstring& sourceName,
                   const std::wstring& text)
    : entityKind_(entityKind) {
  scan_.SetSourceName(sourceName);
  scan_.SetText(text);
  scan_.SetFileSource(fromFile);
  (fromFile ? filePath_ : streamName_) = sourceName;
}

int PinScanX::ReadChar() { return scan_.GetChar(); }

void PinScanX::WriteChar(int) {}

void PinScanX::PrintMessage(const std::wstring& text, int id, const std::wstring& detail) {
  ScanMessageLocation location;
  const bool inside = scan_.HasTokenStart();
  location.lineNumber = inside ? start_.line : scan_.Line();
  location.position = inside ? start_.column : scan_.Column();
  if (!scan_.IsQuiet())
    location.lineText = GetLineOfText(scan_.Text(), location.lineNumber);
  location.entityName = filePath_.empty() ? streamName_ : filePath_;
  location.fileKind = entityKind_;
  scan_.ReportSyntaxError(id, location, text, detail);
}

std::wstring_view PinScanX::Text() const {
  return literalToken_ ? std::wstring_view(literal_) : TokenText();
}

ScanMatch PinScanX::Match(ScanCursor& cursor, int) {
  MatchToken(cursor);
  return cursor.Result();
}

std::optional<int> PinScanX::Action(int rule) {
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
    return ReadLiteral(L'\'');
  case kRuleEscapedLiteral:
    return ReadLiteral(L'"');
  case kRuleOpenBrace:
  case kRuleCloseBrace:
  case kRuleWordChar:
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
  const std::wstring& text = scan_.Text();
  const int read = scan_.ReadPosition();
  const int first = read - Buffered();
  int line = scan_.Line();
  for (int i = first; i < read; ++i) {
    if (text[static_cast<std::size_t>(i)] == L'\n')
      --line;
  }
  int lineStart = scan_.LineStart();
  if (first < lineStart) {
    lineStart = first;
    while (lineStart > 0 && text[static_cast<std::size_t>(lineStart - 1)] != L'\n')
      --lineStart;
  }
  return {line, first - lineStart + 1}; // the column once its first character is read
}

void PinScanX::Enter(TextPoint start) {
  start_ = start;
  scan_.MarkTokenStart();
}

std::optional<int> PinScanX::SkipBlockComment() {
  Enter(TokenStart());
  for (int previous = 0;;) {
    const int c = Input();
    if (c < 0) {
      PrintMessage(std::wstring(), msg::ERR_DECL_TYPE_COMM_1, std::wstring());
      return kFatal;
    }
    if (previous == L'*' && c == L'/')
      break;
    previous = c;
  }
  scan_.ClearTokenStart();
  return std::nullopt;
}

// "$", or a comment from "$/*" to the first "*/$" read after it, white space allowed
// between the three.
std::optional<int> PinScanX::DollarOrComment() {
  const TextPoint start = TokenStart();
  const int slash = Input();
  if (slash != L'/') {
    Unput(slash);
    return L'$';
  }
  const int star = Input();
  if (star != L'*') {
    Unput(star);
    Unput(L'/');
    return L'$';
  }
  Enter(start);
  int last[3] = {0, 0, 0};
  for (;;) {
    const int c = Input();
    if (c < 0) {
      PrintMessage(std::wstring(), msg::ERR_DECL_PATTERN_COMM_1, std::wstring());
      return kFatal;
    }
    if (IsSpaceOrControl(static_cast<wchar_t>(c)))
      continue;
    last[0] = last[1];
    last[1] = last[2];
    last[2] = c;
    if (last[0] == L'*' && last[1] == L'/' && last[2] == L'$')
      break;
  }
  scan_.ClearTokenStart();
  return std::nullopt;
}

std::optional<int> PinScanX::ReadLiteral(wchar_t quote) {
  Enter(TokenStart());
  literal_.assign(1, quote);
  for (;;) {
    const int c = Input();
    if (c < 0) {
      PrintMessage(std::wstring(), quote == L'\'' ? msg::ERR_DECL_TYPE_LIT_1 : msg::ERR_DECL_TYPE_LIT_2, std::wstring());
      return kFatal;
    }
    literal_ += static_cast<wchar_t>(c);
    if (c != quote)
      continue;
    const int next = Input();
    if (next == quote) {
      literal_ += quote;
      continue;
    }
    Unput(next);
    break;
  }
  scan_.ClearTokenStart();
  literalToken_ = true;
  return quote == L'\'' ? kTokNormalLiteral : kTokEscapedLiteral;
}

} // namespace zop
