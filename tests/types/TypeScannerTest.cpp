#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/StateGuard.h"
#include "types/TypeScanner.h"
#include "types/TypeTokens.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace zop {
namespace {

// A token with the source's offset, line and column after it, and the scanner's own
// line (line feeds consumed) when it was returned.
struct Token {
  int code;
  std::wstring text;
  int offset, line, column;
  int lexLine;
  bool operator==(const Token&) const = default;
};

void PrintTo(const Token& t, std::ostream* os) {
  *os << t.code << " \"";
  for (wchar_t c : t.text)
    *os << (c < 0x80 ? static_cast<char>(c) : '?');
  *os << "\" @" << t.offset << " " << t.line << ":" << t.column << " lex " << t.lexLine;
}

std::vector<Token> ScanAll(const std::wstring& text) {
  PinScanX scan(1, false, L"stream", text);
  std::vector<Token> tokens;
  int code;
  while ((code = scan.Lex()) > 0) {
    const CScan& source = scan.Source();
    tokens.push_back({code, std::wstring(scan.Text()), source.ReadPosition(), source.Line(),
                      source.Column(), scan.LineNumber()});
  }
  EXPECT_EQ(code, 0);
  return tokens;
}

TEST(TypeScannerTokens, CodesTextsAndPositions) {
  struct Case {
    std::wstring text;
    std::vector<Token> tokens;
  } cases[] = {
      {L"", {}},
      {L"$TYPEX", {{kTokType, L"$TYPE", 5, 1, 5, 1}, {kTokName, L"X", 6, 1, 6, 1}}},
      {L"$/x", {{'$', L"$", 3, 1, 3, 1}, {'/', L"/", 3, 1, 3, 1}, {kTokName, L"x", 3, 1, 3, 1}}},
      {L"ZOP:STRINGx", {{kTokString, L"ZOP:STRING", 10, 1, 10, 1}, {kTokName, L"x", 11, 1, 11, 1}}},
      {L"ZOP:FLOA ZOP:X",
       {{kTokZop, L"ZOP", 9, 1, 9, 1}, {kTokColon, L":", 9, 1, 9, 1},
        {kTokName, L"FLOA", 9, 1, 9, 1}, {kTokZop, L"ZOP", 14, 1, 14, 1},
        {kTokColon, L":", 14, 1, 14, 1}, {kTokName, L"X", 14, 1, 14, 1}}},
      {L":::", {{kTokDoubleColon, L"::", 2, 1, 2, 1}, {kTokColon, L":", 3, 1, 3, 1}}},
      {L"1abc", {{'1', L"1", 1, 1, 1, 1}, {kTokName, L"abc", 4, 1, 4, 1}}},
      {L"'a''b'x", {{kTokNormalLiteral, L"'a''b'", 7, 1, 7, 1}, {kTokName, L"x", 7, 1, 7, 1}}},
      {L"<<\"a\"\"\n\"\n>> c",
       {{kTokMarkOpen, L"<<", 2, 1, 2, 1},
        {kTokEscapedLiteral, L"\"a\"\"\n\"", 9, 3, 0, 2}, // the line feed after it is pushed back
        {kTokMarkClose, L">>", 11, 3, 2, 3},
        {kTokName, L"c", 13, 3, 4, 3}}},
      {L"sequence Sequence SEQUENCEs", {{kTokName, L"sequence", 9, 1, 9, 1},
                                         {kTokName, L"Sequence", 18, 1, 18, 1},
                                         {kTokName, L"SEQUENCEs", 27, 1, 27, 1}}},
      {L"$/* a * / $x", {{kTokName, L"x", 12, 1, 12, 1}}},
      {L"$/*/$ x */$y", {{kTokName, L"y", 12, 1, 12, 1}}},
      {L"$/*\n*\n/\n$y", {{kTokName, L"y", 10, 4, 2, 4}}},
      {L"/* x **/y", {{kTokName, L"y", 9, 1, 9, 1}}},
      {L"/*/ */y", {{kTokName, L"y", 7, 1, 7, 1}}},
      {L"//x", {{'/', L"/", 3, 1, 3, 1}, {'/', L"/", 3, 1, 3, 1}, {kTokName, L"x", 3, 1, 3, 1}}},
      {L"//.*$x", {{kTokName, L"x", 6, 1, 6, 1}}},
      {L"\u0124TYPE",
       {{kTokOtherChar, L"\u0124", 1, 1, 1, 1}, {kTokName, L"TYPE", 5, 1, 5, 1}}},
      {L"\u0127a\u0127", // low byte of a quote
       {{kTokOtherChar, L"\u0127", 1, 1, 1, 1}, {kTokName, L"a", 3, 1, 3, 1},
        {kTokOtherChar, L"\u0127", 3, 1, 3, 1}}},
      {std::wstring(L"\u00e9=\0{", 4),
       {{0xE9, L"\u00e9", 1, 1, 1, 1}, {'=', L"=", 2, 1, 2, 1},
        {kTokOtherChar, std::wstring(1, L'\0'), 3, 1, 3, 1}, {'{', L"{", 4, 1, 4, 1}}},
      {L"abc\n", {{kTokName, L"abc", 4, 2, 0, 1}}},
      {L"a\r\n\tb", {{kTokName, L"a", 2, 1, 2, 1}, {kTokName, L"b", 5, 2, 2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(ScanAll(c.text), c.tokens);
  }
}

TEST(TypeScannerTokens, EveryWord) {
  const std::wstring text =
      L"SEQUENCE ADDON LIST CHOICE PERMUTATION DISTANCE NESTED STREAM OPTION LINE "
      L"STRING ZOP:STRING INTEGER ZOP:INTEGER FLOAT ZOP:FLOAT BOOL ZOP:BOOL IDENTIFIER "
      L"WHITESPACES BEGIN END ZOP VERSION ZOP:IDENTIFIER";
  const std::vector<int> expected = {
      kTokSequence, kTokAddon, kTokList, kTokChoice, kTokPermutation, kTokDistance,
      kTokNested, kTokStream, kTokOption, kTokLine, kTokString, kTokString, kTokInteger,
      kTokInteger, kTokFloat, kTokFloat, kTokBool, kTokBool, kTokIdentifier,
      kTokWhitespaces, kTokBegin, kTokEnd, kTokZop, kTokVersion,
      kTokZop, kTokColon, kTokIdentifier};
  std::vector<int> codes;
  std::wstring texts;
  for (const Token& t : ScanAll(text)) {
    codes.push_back(t.code);
    texts += t.text + L" ";
  }
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(texts, text.substr(0, text.size() - 14) + L"ZOP : IDENTIFIER ");
}

// Messages go to a file; fresh counters.
class TypeScannerFailure : public ::testing::Test {
protected:
  test::StateGuard state_;
};

TEST_F(TypeScannerFailure, OneMessageWhereTheConstructBegan) {
  struct Case {
    std::wstring text;
    int id;
    int line, column;
    int tokensBefore;
  } cases[] = {
      {L"x 'ab", msg::ERR_DECL_TYPE_LIT_1, 1, 3, 1},
      {L"x\n  \"a\nb\n", msg::ERR_DECL_TYPE_LIT_2, 2, 3, 1},
      {L"x ''' ", msg::ERR_DECL_TYPE_LIT_1, 1, 3, 1},        // a doubled quote does not end it
      {L"x\n\t/* a *\n/", msg::ERR_DECL_TYPE_COMM_1, 2, 2, 1},
      {L"/*/", msg::ERR_DECL_TYPE_COMM_1, 1, 1, 0},
      {L"ab $/* x */", msg::ERR_DECL_PATTERN_COMM_1, 1, 4, 1},
      {L"$/*/$", msg::ERR_DECL_PATTERN_COMM_1, 1, 1, 0},         // its own '/' does not count
      {L"$ /* *", msg::ERR_DECL_TYPE_COMM_1, 1, 3, 1},        // "$", then a block comment
      {L"a\n" + std::wstring(PINX_scan::kCapacity, L'n'), msg::ERR_EXEC_ENVIRON_FATAL_1, 2, PINX_scan::kCapacity, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const int errors = TheMessageState().ErrorCount;
    PinScanX scan(1, true, L"/proj/t.zdt", c.text);
    int tokens = 0;
    int code;
    test::CaptureOutput capture;
    while ((code = scan.Lex()) > 0)
      ++tokens;
    const std::string out = capture.Text();
    EXPECT_EQ(code, PINX_scan::kFatal);
    EXPECT_EQ(tokens, c.tokensBefore);
    EXPECT_EQ(TheMessageState().ErrorCount, errors + 1) << out;
    EXPECT_EQ(TheMessageState().CurrentMessageId, c.id);
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINENUMBER), std::to_wstring(c.line));
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINEPOSITION), std::to_wstring(c.column));
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYNAME), L"/proj/t.zdt");
    EXPECT_FALSE(scan.Source().HasTokenStart());
  }
}

TEST_F(TypeScannerFailure, ParserErrorsStandAtTheScannerPosition) {
  struct Case {
    int entityKind;
    const wchar_t* message;
    int id;
    const char* shown;
  } cases[] = {
      {1, L"Syntax error", msg::ERR_DECL_TYPE_SYNTAX_1, "ERR_DECL_TYPE_SYNTAX_1"},
      {0, L"Syntax error", msg::ERR_DECL_SCRIPT_SYNTAX_1, "ERR_DECL_SCRIPT_SYNTAX_1"},
      {13, L"Syntax error", msg::ERR_DECL_PATTERN_SYNTAX_1, "ERR_DECL_PATTERN_SYNTAX_1"},
      {1, L"Parser stack overflow", msg::ERR_EXEC_ENVIRON_FATAL_1, "Fatal error: Parser stack overflow"},
  };
  const std::wstring text = L"$BEGIN 'x'\n  ZOP VERSION";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    PinScanX scan(c.entityKind, false, L"MyStream", text);
    for (int i = 0; i < 4; ++i)
      scan.Lex(); // "$", BEGIN, the literal, ZOP; " VERSION" lies ahead
    test::CaptureOutput capture;
    scan.PrintMessage(c.message, msg::ERR_EXEC_ENVIRON_FATAL_2, L"");
    const std::string out = capture.Text();
    EXPECT_EQ(TheMessageState().CurrentMessageId, c.id);
    EXPECT_NE(out.find(c.shown), std::string::npos) << out;
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINENUMBER), L"2");
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINEPOSITION), L"6");
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINE), L"  ZOP VERSION");
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYNAME), L"MyStream");
  }
}

TEST(TypeScannerComments, LongerThanTheTokenBuffer) {
  const std::wstring comment(2 * PINX_scan::kCapacity, L'x');
  const std::vector<Token> tokens = ScanAll(L"/*" + comment + L"*/a $/*" + comment + L"*/$b");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].text, L"a");
  EXPECT_EQ(tokens[1].text, L"b");
}

} // namespace
} // namespace zop
