/*
 * Checks the scanner on its own, first by the tokens it yields for short texts and then by the
 * message it leaves when a text can't be scanned. ScanAll runs Lex to the end and notes after each
 * token where the source stands, which may be beyond the token because the scanner reads ahead and
 * pushes characters back. The failure tests call Lex themselves and read the message values from
 * global state.
 */
#include "foundation/Text16.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/StateGuard.h"
#include "tests/support/Text.h"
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
  std::u16string text;
  // These belong to the source, which may have read past the token. In "ZOP:FLOA ZOP:X" the
  // scanner tries for ZOP:FLOAT and reads nine characters before it gives up, so ZOP, the colon
  // and FLOA all show offset 9.
  int offset, line, column;
  int lexLine;
  bool operator==(const Token&) const = default;
};

// GoogleTest finds this through the argument's namespace and uses it to show tokens when a
// comparison fails. Characters beyond ASCII are printed as '?'.
void PrintTo(const Token& t, std::ostream* os) {
  *os << t.code << " \"";
  for (char16_t c : t.text)
    *os << (c < 0x80 ? static_cast<char>(c) : '?');
  *os << "\" @" << t.offset << " " << t.line << ":" << t.column << " lex " << t.lexLine;
}

std::vector<Token> ScanAll(const std::u16string& text) {
  PinScanX scan(1, false, u"stream", text);
  std::vector<Token> tokens;
  int code;
  // A positive code is a token and 0 the end of the text; the check after the loop catches a scan
  // that stopped on anything else.
  while ((code = scan.Lex()) > 0) {
    const CScan& source = scan.Source();
    tokens.push_back({code, std::u16string(scan.Text()), source.ReadPosition(), source.Line(),
                      source.Column(), scan.LineNumber()});
  }
  EXPECT_EQ(code, 0);
  return tokens;
}

TEST(TypeScannerTokens, CodesTextsAndPositions) {
  struct Case {
    // The longest match wins: SEQUENCEs is a single name, longer than the word in it, while
    // ZOP:STRINGx has no match longer than ZOP:STRING and leaves x for the next token.
    std::u16string text;
    // A single character such as '=' or U+00E9 is its own code. The null character and U+0124 come
    // back as kTokOtherChar instead; a null code would read as the end of the text.
    std::vector<Token> tokens;
  } cases[] = {
      {u"", {}},
      {u"$TYPEX", {{kTokType, u"$TYPE", 5, 1, 5, 1}, {kTokName, u"X", 6, 1, 6, 1}}},
      {u"$/x", {{'$', u"$", 3, 1, 3, 1}, {'/', u"/", 3, 1, 3, 1}, {kTokName, u"x", 3, 1, 3, 1}}},
      {u"ZOP:STRINGx", {{kTokString, u"ZOP:STRING", 10, 1, 10, 1}, {kTokName, u"x", 11, 1, 11, 1}}},
      {u"ZOP:FLOA ZOP:X",
       {{kTokZop, u"ZOP", 9, 1, 9, 1}, {kTokColon, u":", 9, 1, 9, 1},
        {kTokName, u"FLOA", 9, 1, 9, 1}, {kTokZop, u"ZOP", 14, 1, 14, 1},
        {kTokColon, u":", 14, 1, 14, 1}, {kTokName, u"X", 14, 1, 14, 1}}},
      {u":::", {{kTokDoubleColon, u"::", 2, 1, 2, 1}, {kTokColon, u":", 3, 1, 3, 1}}},
      {u"1abc", {{'1', u"1", 1, 1, 1, 1}, {kTokName, u"abc", 4, 1, 4, 1}}},
      {u"'a''b'x", {{kTokNormalLiteral, u"'a''b'", 7, 1, 7, 1}, {kTokName, u"x", 7, 1, 7, 1}}},
      {u"<<\"a\"\"\n\"\n>> c",
       {{kTokMarkOpen, u"<<", 2, 1, 2, 1},
        {kTokEscapedLiteral, u"\"a\"\"\n\"", 9, 3, 0, 2}, // the line feed after it is pushed back
        {kTokMarkClose, u">>", 11, 3, 2, 3},
        {kTokName, u"c", 13, 3, 4, 3}}},
      {u"sequence Sequence SEQUENCEs", {{kTokName, u"sequence", 9, 1, 9, 1},
                                         {kTokName, u"Sequence", 18, 1, 18, 1},
                                         {kTokName, u"SEQUENCEs", 27, 1, 27, 1}}},
      {u"$/* a * / $x", {{kTokName, u"x", 12, 1, 12, 1}}},
      {u"$/*/$ x */$y", {{kTokName, u"y", 12, 1, 12, 1}}},
      {u"$/*\n*\n/\n$y", {{kTokName, u"y", 10, 4, 2, 4}}},
      {u"/* x **/y", {{kTokName, u"y", 9, 1, 9, 1}}},
      {u"/*/ */y", {{kTokName, u"y", 7, 1, 7, 1}}},
      {u"//x", {{'/', u"/", 3, 1, 3, 1}, {'/', u"/", 3, 1, 3, 1}, {kTokName, u"x", 3, 1, 3, 1}}},
      {u"//.*$x", {{kTokName, u"x", 6, 1, 6, 1}}},
      {u"\u0124TYPE",
       {{kTokOtherChar, u"\u0124", 1, 1, 1, 1}, {kTokName, u"TYPE", 5, 1, 5, 1}}},
      {u"\u0127a\u0127", // low byte of a quote
       {{kTokOtherChar, u"\u0127", 1, 1, 1, 1}, {kTokName, u"a", 3, 1, 3, 1},
        {kTokOtherChar, u"\u0127", 3, 1, 3, 1}}},
      {std::u16string(u"\u00e9=\0{", 4),
       {{0xE9, u"\u00e9", 1, 1, 1, 1}, {'=', u"=", 2, 1, 2, 1},
        {kTokOtherChar, std::u16string(1, u'\0'), 3, 1, 3, 1}, {'{', u"{", 4, 1, 4, 1}}},
      {u"abc\n", {{kTokName, u"abc", 4, 2, 0, 1}}},
      {u"a\r\n\tb", {{kTokName, u"a", 2, 1, 2, 1}, {kTokName, u"b", 5, 2, 2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(ScanAll(c.text), c.tokens);
  }
}

TEST(TypeScannerTokens, EveryWord) {
  const std::u16string text =
      u"SEQUENCE ADDON LIST CHOICE PERMUTATION DISTANCE NESTED STREAM OPTION LINE "
      u"STRING ZOP:STRING INTEGER ZOP:INTEGER FLOAT ZOP:FLOAT BOOL ZOP:BOOL IDENTIFIER "
      u"WHITESPACES BEGIN END ZOP VERSION ZOP:IDENTIFIER";
  // STRING, INTEGER, FLOAT and BOOL have one code each, with or without the ZOP: prefix.
  // IDENTIFIER takes no prefix, so ZOP:IDENTIFIER comes out as three tokens.
  const std::vector<int> expected = {
      kTokSequence, kTokAddon, kTokList, kTokChoice, kTokPermutation, kTokDistance,
      kTokNested, kTokStream, kTokOption, kTokLine, kTokString, kTokString, kTokInteger,
      kTokInteger, kTokFloat, kTokFloat, kTokBool, kTokBool, kTokIdentifier,
      kTokWhitespaces, kTokBegin, kTokEnd, kTokZop, kTokVersion,
      kTokZop, kTokColon, kTokIdentifier};
  std::vector<int> codes;
  std::u16string texts;
  for (const Token& t : ScanAll(text)) {
    codes.push_back(t.code);
    texts += t.text + u" ";
  }
  EXPECT_EQ(codes, expected);
  // The last word, ZOP:IDENTIFIER, is 14 characters long; it is cut off and put back as its three
  // tokens, each followed by the blank that the loop adds.
  EXPECT_EQ(texts, text.substr(0, text.size() - 14) + u"ZOP : IDENTIFIER ");
}

// Messages go to a file; fresh counters.
class TypeScannerFailure : public ::testing::Test {
protected:
  test::StateGuard state_;
};

TEST_F(TypeScannerFailure, OneMessageWhereTheConstructBegan) {
  struct Case {
    std::u16string text;
    int id;
    int line, column;
    int tokensBefore;
  } cases[] = {
      {u"x 'ab", msg::ERR_DECL_TYPE_LIT_1, 1, 3, 1},
      {u"x\n  \"a\nb\n", msg::ERR_DECL_TYPE_LIT_2, 2, 3, 1},
      {u"x ''' ", msg::ERR_DECL_TYPE_LIT_1, 1, 3, 1},        // a doubled quote does not end it
      {u"x\n\t/* a *\n/", msg::ERR_DECL_TYPE_COMM_1, 2, 2, 1},
      {u"/*/", msg::ERR_DECL_TYPE_COMM_1, 1, 1, 0},
      {u"ab $/* x */", msg::ERR_DECL_PATTERN_COMM_1, 1, 4, 1},
      {u"$/*/$", msg::ERR_DECL_PATTERN_COMM_1, 1, 1, 0},         // its own '/' does not count
      {u"$ /* *", msg::ERR_DECL_TYPE_COMM_1, 1, 3, 1},        // "$", then a block comment
      {u"a\n" + std::u16string(PINX_scan::kCapacity, u'n'), msg::ERR_EXEC_ENVIRON_FATAL_1, 2, PINX_scan::kCapacity, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const int errors = TheMessageState().ErrorCount;
    PinScanX scan(1, true, u"/proj/t.zdt", c.text);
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
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINENUMBER), ToText(c.line));
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINEPOSITION), ToText(c.column));
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYNAME), u"/proj/t.zdt");
    EXPECT_FALSE(scan.Source().HasTokenStart());
  }
}

TEST_F(TypeScannerFailure, ParserErrorsStandAtTheScannerPosition) {
  struct Case {
    int entityKind;
    // Text and entity kind together choose the id: a syntax error maps to the TYPE, SCRIPT or
    // PATTERN id for kinds 1, 0 and 13, while the stack overflow goes to the fatal id.
    const char16_t* message;
    int id;
    const char* shown;
  } cases[] = {
      {1, u"Syntax error", msg::ERR_DECL_TYPE_SYNTAX_1, "ERR_DECL_TYPE_SYNTAX_1"},
      {0, u"Syntax error", msg::ERR_DECL_SCRIPT_SYNTAX_1, "ERR_DECL_SCRIPT_SYNTAX_1"},
      {13, u"Syntax error", msg::ERR_DECL_PATTERN_SYNTAX_1, "ERR_DECL_PATTERN_SYNTAX_1"},
      {1, u"Parser stack overflow", msg::ERR_EXEC_ENVIRON_FATAL_1, "Fatal error: Parser stack overflow"},
  };
  const std::u16string text = u"$BEGIN 'x'\n  ZOP VERSION";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    PinScanX scan(c.entityKind, false, u"MyStream", text);
    for (int i = 0; i < 4; ++i)
      scan.Lex(); // "$", BEGIN, the literal, ZOP; " VERSION" lies ahead
    test::CaptureOutput capture;
    // The id passed here is none of the expected ones, which shows that these messages choose
    // their own.
    scan.PrintMessage(c.message, msg::ERR_EXEC_ENVIRON_FATAL_2, u"");
    const std::string out = capture.Text();
    EXPECT_EQ(TheMessageState().CurrentMessageId, c.id);
    EXPECT_NE(out.find(c.shown), std::string::npos) << out;
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINENUMBER), u"2");
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINEPOSITION), u"6");
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINE), u"  ZOP VERSION");
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYNAME), u"MyStream");
  }
}

TEST(TypeScannerComments, LongerThanTheTokenBuffer) {
  // A name of kCapacity characters ends the scan with a fatal error, but comments of twice that
  // length must pass, so their characters can't be allowed to pile up in the token buffer. Both
  // kinds of comment are tried.
  const std::u16string comment(2 * PINX_scan::kCapacity, u'x');
  const std::vector<Token> tokens = ScanAll(u"/*" + comment + u"*/a $/*" + comment + u"*/$b");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].text, u"a");
  EXPECT_EQ(tokens[1].text, u"b");
}

} // namespace
} // namespace zop
