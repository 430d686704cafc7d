#include "patterns/PatternScanner.h"

#include "foundation/CharacterTests.h"
#include "foundation/StringUtils.h"
#include "foundation/Text16.h"
#include "patterns/PatternScannerRules.h"
#include "patterns/PatternTokens.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageLocation.h"
#include "runtime/MessageTwin.h"
#include "variables/VariableKind.h"

#include <iterator>
#include <utility>

namespace zop {
namespace {

// The records the scanner builds are never negated.
constexpr Negation kKeep = Negation::condition_negation_no;

// The id that CScan turns into a syntax error or a fatal error by its text.
constexpr int kTextMessageId = msg::ERR_EXEC_ENVIRON_FATAL_2;
constexpr int kSyntaxErrorId = msg::ERR_DECL_PATTERN_SYNTAX_1;

// The token of each rule from kRuleNewlineEscape to kRuleColonTilde.
constexpr int kOperatorTokens[] = {
    kPatNewlineEscape, kPatOpenBracket, kPatCloseBracket,
    kPatAddAssign, kPatSubtractAssign, kPatDivideAssign, kPatMultiplyAssign,
    kPatModuloAssign, kPatOrAssign, kPatAndAssign, kPatAssign,
    kPatAdd, kPatSubtract, kPatDivide, kPatMultiply, kPatModulo, kPatOr, kPatAnd, kPatScope,
    kPatEqual, kPatNotEqual, kPatLess, kPatLessEqual, kPatGreater, kPatGreaterEqual,
    kPatColonTilde,
};
static_assert(std::size(kOperatorTokens) == kRuleColonTilde - kRuleNewlineEscape + 1);

bool IsSpaceOrControlChar(int c) { return IsSpaceOrControl(static_cast<char16_t>(c)); }

} // namespace

PoutScanX::PoutScanX(int entityKind, PatternScanSink& sink, bool fromFile,
                     const std::u16string& name, const std::u16string& text)
    : sink_(sink), entityKind_(entityKind) {
  scan_.SetSourceName(name);
  scan_.SetText(text);
  scan_.SetFileSource(fromFile);
  (fromFile ? filePath_ : sourceName_) = name;
}

PoutScanX::PoutScanX(int entityKind, PatternScanSink& sink, const std::u16string& text)
    : sink_(sink), entityKind_(entityKind) {
  scan_.SetText(text);
  scan_.SetConstantString(true);
  scan_.SetQuiet(true);
}

// A unit above U+00FF that looks like '$' to a low-byte class comes out as the command
// "$\uNNNN$", which the grammar turns back into the unit.
int PoutScanX::ReadChar() {
  if (escapeAt_ < escape_.size())
    return escape_[escapeAt_++];
  const int c = scan_.GetChar();
  if (c <= 0xFF || (c & 0xFF) != '$')
    return c;
  std::u16string code = IntToText(c);
  if (code.size() < 4)
    code.insert(0, 4 - code.size(), u'0');
  escape_ = u"$\\u" + code + u"$";
  escapeAt_ = 1;
  return escape_[0];
}

void PoutScanX::WriteChar(int) {}

void PoutScanX::PrintMessage(const std::u16string& text, int id, const std::u16string& detail) {
  ParsePosition position;
  const bool started = scan_.HasTokenStart();
  position.lineNumber = started ? scan_.TokenLine() : scan_.Line();
  position.position = started ? scan_.TokenColumn() : scan_.Column();
  if (!scan_.IsQuiet())
    position.lineText = GetLineOfText(scan_.Text(), position.lineNumber);
  position.entityName = filePath_.empty() ? sourceName_ : filePath_;
  position.fileKind = entityKind_;
  if (text.empty())
    scan_.ReportSyntaxError(id, position, text, detail);
  else
    scan_.ReportSyntaxError(kTextMessageId, position, text, std::u16string());
}

std::u16string_view PoutScanX::Text() const {
  switch (value_) {
  case Value::kLiteral:
    return literal_;
  case Value::kEmpty:
    return {};
  case Value::kToken:
    break;
  }
  return TokenText();
}

ScanMatch PoutScanX::Match(ScanCursor& cursor, int startCondition) {
  return MatchPatternToken(cursor, startCondition == kCommandCondition);
}

std::optional<int> PoutScanX::Action(int rule) {
  value_ = Value::kToken;
  switch (rule) {
  case kRuleTextDollar:
    return ScanDollar();
  case kRuleCommandDollar:
    SetStartCondition(kAfterCommandCondition);
    lineStart_ = false;
    return '$';
  case kRuleOpenBracket:
  case kRuleCloseBracket:
    value_ = Value::kEmpty;
    return kOperatorTokens[rule - kRuleNewlineEscape];
  case kRuleCharEscape:
    return kPatCharEscape;
  case kRuleString:
    return ScanString();
  case kRuleColonName:
    return kPatColonName;
  case kRuleName:
    return ScanName();
  case kRuleCommandInteger:
  case kRuleInteger:
    return InTextMode() ? TextPiece() : kPatIntegerNumber;
  case kRuleExponentFloat:
  case kRuleFractionFloat:
  case kRuleTrailingDotFloat:
    return InTextMode() ? TextPiece() : kPatFloatNumber;
  case kRuleBlanks:
    return std::nullopt;
  case kRuleLineFeed:
    return Fail(kSyntaxErrorId);
  case kRuleOperatorChar:
  case kRuleDigitWord:
    return TokenText()[0];
  case kRuleWord:
  case kRuleSpace:
  case kRuleOther:
    return TextPiece();
  default:
    return kOperatorTokens[rule - kRuleNewlineEscape];
  }
}

int PoutScanX::TextPiece() {
  lineStart_ = TokenText().back() == u'\n';
  return kPatTextPiece;
}

int PoutScanX::Fail(int id) {
  PrintMessage(std::u16string(), id, std::u16string());
  scan_.ClearTokenStart(); // a quiet report leaves it
  return kFatal;
}

// A '$' in text: a doubled dollar, the end, an empty line marker, a comment, a
// continued line, or the start of a command.
std::optional<int> PoutScanX::ScanDollar() {
  const int first = Input();
  if (first == '$') {
    lineStart_ = false;
    return kPatTextPiece;
  }
  if (first < 0)
    return std::nullopt;
  if (IsSpaceOrControlChar(first))
    return SkipMarkerLine(first);
  const int second = Input();
  if (first == '/' && second == '*')
    return ScanSlashStarComment();
  if (first == '/' && second == '$') {
    sink_.AppendParsedCommand(
        {BlockMarker::None, ElementKind::cmd_kind_placeholder_normal, CommandKind::cmd_continueline, u"$/$", u"",
         u"", kKeep, LineNumber()});
    return std::nullopt;
  }
  Unput(second);
  Unput(first);
  SetStartCondition(kCommandCondition);
  lineStart_ = false;
  return '$';
}

// "$" and blanks up to the line end vanish with the line feed, but only at a line start.
std::optional<int> PoutScanX::SkipMarkerLine(int first) {
  if (!lineStart_)
    return Fail(kSyntaxErrorId);
  for (int c = first; c != '\n'; c = Input()) {
    if (c < 0) {
      lineStart_ = false;
      return std::nullopt;
    }
    if (!IsSpaceOrControlChar(c))
      return Fail(kSyntaxErrorId);
  }
  lineStart_ = true;
  return std::nullopt;
}

// "$/*" up to the first "*/$" after it, across lines.
std::optional<int> PoutScanX::ScanSlashStarComment() {
  std::u16string body = u"$/*";
  int beforeLast = 0;
  int last = 0;
  for (;;) {
    const int c = Input();
    if (c < 0)
      return Fail(msg::ERR_DECL_PATTERN_COMM_1);
    body += static_cast<char16_t>(c);
    if (beforeLast == '*' && last == '/' && c == '$')
      break;
    beforeLast = last;
    last = c;
  }
  sink_.AppendParsedCommand({BlockMarker::None, ElementKind::cmd_kind_new_comment, CommandKind::cmd_new_comment,
                             u"NEWCOMMENT", u"", std::move(body), kKeep, LineNumber()});
  return std::nullopt;
}

// A name right before ':' is never a keyword, so "ZOP:STREAM" begins with a name.
std::optional<int> PoutScanX::ScanName() {
  const int next = Input();
  Unput(next);
  if (next == ':')
    return kPatIdent;
  const int keyword = LookupPatternKeyword(TokenText());
  return keyword >= 0 ? keyword : kPatIdent;
}

// The raw string up to its closing quote on the same line; a doubled quote goes on.
std::optional<int> PoutScanX::ScanString() {
  scan_.MarkTokenStart();
  literal_.assign(1, u'"');
  for (;;) {
    const int c = Input();
    if (c < 0 || c == '\n')
      return Fail(msg::ERR_DECL_TYPE_LIT_2);
    literal_ += static_cast<char16_t>(c);
    if (c != '"')
      continue;
    const int next = Input();
    if (next != '"') {
      Unput(next);
      break;
    }
    literal_ += u'"';
  }
  scan_.ClearTokenStart();
  value_ = Value::kLiteral;
  return kPatStringLiteral;
}

// The end mark is "$END COMMENT$" with any spacing: the last twelve characters that are
// no space or control character spell "$ENDCOMMENT$". The body stops at its '$'.
int PoutScanX::ReadBlockCommentBody() {
  constexpr std::u16string_view kEndMark = u"$ENDCOMMENT$";
  constexpr std::size_t kMarkLength = kEndMark.size();
  std::u16string body;
  char16_t window[kMarkLength];
  std::size_t windowAt[kMarkLength]; // where each window character stands in body
  std::size_t count = 0;
  for (;;) {
    const int c = Input();
    if (c < 0)
      return Fail(TwinMessage(msg::ERR_DECL_SCRIPT_COMM_1, entityKind_ == ToInt(EntityKind::MacroPattern)));
    body += static_cast<char16_t>(c);
    if (IsSpaceOrControlChar(c))
      continue;
    if (count == kMarkLength) {
      for (std::size_t i = 1; i < kMarkLength; ++i) {
        window[i - 1] = window[i];
        windowAt[i - 1] = windowAt[i];
      }
      --count;
    }
    window[count] = static_cast<char16_t>(c);
    windowAt[count] = body.size() - 1;
    ++count;
    if (count == kMarkLength && std::u16string_view(window, kMarkLength) == kEndMark)
      break;
  }
  body.resize(windowAt[0]);
  const int line = LineNumber();
  sink_.AppendParsedCommand(
      {BlockMarker::None, ElementKind::cmd_kind_stream, CommandKind::cmd_stream, u"STREAM", u"", std::move(body),
       kKeep, line});
  sink_.AppendParsedCommand(
      {BlockMarker::cmd_end, ElementKind::cmd_kind_begin_end_verb_stream, CommandKind::cmd_comment, u"COMMENT",
       u"END", u"", kKeep, line});
  return 0;
}

} // namespace zop
