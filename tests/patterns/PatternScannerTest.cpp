/*
 * Runs the scanner without the parser and checks token codes, token texts, read positions, line
 * numbers and failures. The scanner has two outlets: Lex returns tokens one at a time, while
 * commands it recognises as a whole, such as comments and $/$, go straight to the sink. ScanAll
 * writes the tokens into the same Recorder list that the sink fills, so the expected lists also
 * prove the order between the two. After $BEGIN COMMENT$ the caller has to ask for the body
 * itself, which ScanAll does in place of the parser. Failures end the scan with kFatal and leave
 * one message or, for a constant string, only a recorded id.
 */
#include "foundation/Text16.h"
#include "patterns/PatternScanner.h"
#include "patterns/PatternTokens.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/StateGuard.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

// Tokens and scanner-built commands in the order they arrive, as readable lines:
// "t a" a text piece, "c 123 x" another code with its text, "[...]" a command.
struct Recorder : PatternScanSink {
  // Filled from two sides: AppendParsedCommand below adds commands during a Lex call, and ScanAll
  // adds each token after the call returns.
  std::vector<std::u16string> events;
  void AppendParsedCommand(const ScannedCommand& c) override {
    events.push_back(u"[" + ToText(ToInt(c.blockMarker)) + u"/" +
                     ToText(ToInt(c.elementKind)) + u"/" + ToText(ToInt(c.command)) + u" " +
                     c.displayText + u" " + c.endKeyword + u"|" + c.body + u"|" +
                     ToText(ToInt(c.negation)) + u" @" + ToText(c.line) + u"]");
  }
};

std::u16string Event(int code, std::u16string_view text) {
  // Single characters use their own character code as token code, so a dollar reads "c 36 $",
  // while the text piece a reads "t a".
  if (code == kPatTextPiece)
    return u"t " + std::u16string(text);
  return u"c " + ToText(code) + u" " + std::u16string(text);
}

// Scans the whole text; reads a block comment's body after "$BEGIN COMMENT$" as the
// parser does. Returns the last code (0 or kFatal).
int ScanAll(PoutScanX& scan, Recorder& sink) {
  // The history of codes is needed because the comment head is only known once its closing dollar
  // has arrived.
  std::vector<int> codes;
  int code;
  while ((code = scan.Lex()) > 0) {
    sink.events.push_back(Event(code, scan.Text()));
    codes.push_back(code);
    const std::size_t n = codes.size();
    // The last four tokens must be a token, BEGIN, COMMENT and the dollar just read; n >= 4 also
    // keeps the indexes in range. Short-circuit evaluation makes ReadBlockCommentBody run only
    // after such a head, and any non-zero result is passed on as kFatal.
    if (code == '$' && n >= 4 && codes[n - 3] == kPatBegin && codes[n - 2] == kPatComment &&
        scan.ReadBlockCommentBody() != 0)
      return PINX_scan::kFatal;
  }
  return code;
}

std::vector<std::u16string> Events(const std::u16string& text) {
  Recorder sink;
  PoutScanX scan(0, sink, false, u"stream", text);
  // Does not stop the test, so the events gathered up to a failure are still compared and shown.
  EXPECT_EQ(ScanAll(scan, sink), 0);
  return sink.events;
}

// Expected entries are built with the same Event function as the recorded ones, so a change of
// format cannot make them differ.
std::u16string C(int code, const std::u16string& text) { return Event(code, text); }
std::u16string T(const std::u16string& text) { return Event(kPatTextPiece, text); }
const std::u16string kDollar = C('$', u"$");

// The same characters scan differently inside and outside a command. Outside, 12.5 is a text piece
// and blanks are pieces too; inside, it is a float and blanks are dropped. They still separate:
// "a""b" is one string with a quote in it, "a" "b" are two. A doubled dollar in text gives one
// dollar as text, but a backslash does not escape it. Characters without a meaning in a command,
// such as ^, come out as text pieces.
TEST(PatternScanTokens, CodesAndValues) {
  struct Case {
    // U+0124 and U+FF24 share the low byte 0x24, the code of the dollar, and are turned into an
    // escape command with the decimal code, padded to four digits: 0x0124 is 292, so "0292", and
    // 0xFF24 is 65316. U+0141 has no such low byte and stays a text piece.
    std::u16string text;
    // A number with a bad tail returns its first character as code but keeps the whole text: 12ab
    // gives '1' and 0x1 gives '0'. 1e+ stops before the sign, giving 1e and then an add token.
    // Keywords must match exactly, so TRUEx and begin are identifiers, and SET directly followed
    // by :x is one as well. Both brackets arrive with an empty text. Longer operators win: :::a is
    // :: and then :a.
    std::vector<std::u16string> events;
  } cases[] = {
      {u"", {}},
      {u"a$$b", {T(u"a"), T(u"$"), T(u"b")}},
      {u"$ZOP:STREAM:MERGE_STREAM$",
       {kDollar, C(kPatIdent, u"ZOP"), C(kPatColonName, u":STREAM"),
        C(kPatColonName, u":MERGE_STREAM"), kDollar}},
      {u"$BEGIN ZOP VERSION=\"1.0.0\"$",
       {kDollar, C(kPatBegin, u"BEGIN"), C(kPatZop, u"ZOP"), C(kPatVersion, u"VERSION"),
        C(kPatAssign, u"="), C(kPatStringLiteral, u"\"1.0.0\""), kDollar}},
      {u"$\"a\"\"b\" \"a\" \"b\"$",
       {kDollar, C(kPatStringLiteral, u"\"a\"\"b\""), C(kPatStringLiteral, u"\"a\""),
        C(kPatStringLiteral, u"\"b\""), kDollar}},
      {u"$\"\"\"\"$", {kDollar, C(kPatStringLiteral, u"\"\"\"\""), kDollar}},
      {u"$12.5 12ab$12.5 12ab",
       {kDollar, C(kPatFloatNumber, u"12.5"), C('1', u"12ab"), kDollar, T(u"12.5"), T(u" "),
        T(u"12ab")}},
      {u"$1e5 1.5e-3f .5 1. 7uL 1e 0x1 1e+ .$",
       {kDollar, C(kPatFloatNumber, u"1e5"), C(kPatFloatNumber, u"1.5e-3f"),
        C(kPatFloatNumber, u".5"), C(kPatFloatNumber, u"1."), C(kPatIntegerNumber, u"7uL"),
        C('1', u"1e"), C('0', u"0x1"), C('1', u"1e"), C(kPatAdd, u"+"), T(u"."), kDollar}},
      {u"$SET:x$SET$", // a '$' at the end is dropped
       {kDollar, C(kPatIdent, u"SET"), C(kPatColonName, u":x"), kDollar, T(u"SET")}},
      {u"$^$^", {kDollar, T(u"^"), kDollar, T(u"^")}},
      {u"a\\$x$", {T(u"a"), T(u"\\"), kDollar, C(kPatIdent, u"x"), kDollar}},
      {u"x1 _a\t\r\n", {T(u"x1"), T(u" "), T(u"_a"), T(u"\t"), T(u"\r"), T(u"\n")}},
      {u"\u0124", {kDollar, C(kPatCharEscape, u"\\u"), C(kPatIntegerNumber, u"0292"), kDollar}},
      {u"a\uFF24", {T(u"a"), kDollar, C(kPatCharEscape, u"\\u"),
                    C(kPatIntegerNumber, u"65316"), kDollar}},
      // Above U+00FF no letter, quote or line feed by the low byte.
      {u"$a\u0141b\u0122\u010A$\u0141",
       {kDollar, C(kPatIdent, u"a"), T(u"\u0141"), C(kPatIdent, u"b"), T(u"\u0122"),
        T(u"\u010A"), kDollar, T(u"\u0141")}},
      {u"$TRUE FALSE ZOP VERSION SEPARATOR COMMENT MAIN SCRIPT PATTERN BEGIN END ALL "
       u"CHANGE EXTEND IF SET GET TRUEx begin$",
       {kDollar, C(kPatBoolLiteral, u"TRUE"), C(kPatBoolLiteral, u"FALSE"), C(kPatZop, u"ZOP"),
        C(kPatVersion, u"VERSION"), C(kPatSeparator, u"SEPARATOR"), C(kPatComment, u"COMMENT"),
        C(kPatMain, u"MAIN"), C(kPatScript, u"SCRIPT"), C(kPatPattern, u"PATTERN"),
        C(kPatBegin, u"BEGIN"), C(kPatEnd, u"END"), C(kPatAll, u"ALL"),
        C(kPatChange, u"CHANGE"), C(kPatExtend, u"EXTEND"), C(kPatIf, u"IF"),
        C(kPatSet, u"SET"), C(kPatGet, u"GET"), C(kPatIdent, u"TRUEx"),
        C(kPatIdent, u"begin"), kDollar}},
      {u"$+= -= /= *= %= ||= &&= = + - / * % || && :: == != < <= > >= :~ [ ] \\n \\u"
       u" ! # & ' ( ) , ; ? ~ | : \\ :1\v\f$",
       {kDollar, C(kPatAddAssign, u"+="), C(kPatSubtractAssign, u"-="),
        C(kPatDivideAssign, u"/="), C(kPatMultiplyAssign, u"*="), C(kPatModuloAssign, u"%="),
        C(kPatOrAssign, u"||="), C(kPatAndAssign, u"&&="), C(kPatAssign, u"="),
        C(kPatAdd, u"+"), C(kPatSubtract, u"-"), C(kPatDivide, u"/"), C(kPatMultiply, u"*"),
        C(kPatModulo, u"%"), C(kPatOr, u"||"), C(kPatAnd, u"&&"), C(kPatScope, u"::"),
        C(kPatEqual, u"=="), C(kPatNotEqual, u"!="), C(kPatLess, u"<"),
        C(kPatLessEqual, u"<="), C(kPatGreater, u">"), C(kPatGreaterEqual, u">="),
        C(kPatColonTilde, u":~"), C(kPatOpenBracket, u""), C(kPatCloseBracket, u""),
        C(kPatNewlineEscape, u"\\n"), C(kPatCharEscape, u"\\u"), C('!', u"!"), C('#', u"#"),
        C('&', u"&"), C('\'', u"'"), C('(', u"("), C(')', u")"), C(',', u","), C(';', u";"),
        C('?', u"?"), C('~', u"~"), T(u"|"), T(u":"), T(u"\\"), T(u":"),
        C(kPatIntegerNumber, u"1"), kDollar}},
      {u"$:::a:~b$", {kDollar, C(kPatScope, u"::"), C(kPatColonName, u":a"),
                      C(kPatColonTilde, u":~"), C(kPatIdent, u"b"), kDollar}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(Events(c.text), c.events);
  }
}

// Message columns include the look-ahead, so a token reads exactly as far as it must.
TEST(PatternScanTokens, ReadsNoFurtherThanTheRules) {
  // The text has 17 characters. The first dollar leaves the position at 3, as it looks at a and b.
  // ab then ends at 4, one character of look-ahead, while == ends at 5 without any. The string
  // closes at 9 and peeks one further to 10, to see whether its quote is doubled. "1." also reads
  // the e, which could begin an exponent, and so reaches 17; e then comes from what was already
  // read.
  const std::u16string text = u"$ab==c\"d\"$[x] 1.e";
  Recorder sink;
  PoutScanX scan(0, sink, false, u"stream", text);
  std::vector<int> offsets;
  while (scan.Lex() > 0)
    offsets.push_back(scan.Source().ReadPosition());
  // '$' with its two checks, ab, ==, c, "d" with its peek, '$', '[', x, ']', " " in
  // text, "1." up to the end, "e"
  EXPECT_EQ(offsets, (std::vector<int>{3, 4, 5, 7, 10, 10, 11, 13, 13, 14, 17, 17}));
}

TEST(PatternScanTokens, LineNumbersOfCommandsAndText) {
  for (const std::u16string end : {u"\r\n", u"\n"}) {
    SCOPED_TRACE(end.size());
    const std::u16string text = u"a" + end + u"$x$" + end + end + u"$y$";
    Recorder sink;
    PoutScanX scan(0, sink, false, u"stream", text);
    std::vector<int> closingLines;
    for (int code, dollars = 0; (code = scan.Lex()) > 0;) {
      // Every second dollar closes a command. The line is taken right after that token, before
      // further reading can move it on.
      if (code == '$' && ++dollars % 2 == 0)
        closingLines.push_back(scan.LineNumber());
    }
    EXPECT_EQ(closingLines, (std::vector<int>{2, 4}));
  }
}

TEST(PatternScanCommands, BuiltByTheScanner) {
  // Ends before the line number, which each case appends. The body arrives first as a STREAM
  // command, then this closing one. Blanks inside the end marker do not matter, so $E ND COMMENT$
  // closes too, whereas $END here $ stays part of the body.
  const std::u16string endComment = u"[7/22/43 COMMENT END||2 @";
  struct Case {
    std::u16string text;
    std::vector<std::u16string> events;
  } cases[] = {
      {u"$/$", {u"[0/8/107 $/$ ||2 @1]"}},
      {u"a\n$/$b", {T(u"a"), T(u"\n"), u"[0/8/107 $/$ ||2 @2]", T(u"b")}},
      {u"a$/* x */$b", {T(u"a"), u"[0/26/44 NEWCOMMENT |$/* x */$|2 @1]", T(u"b")}},
      {u"$/*/$ x\n*/$", {u"[0/26/44 NEWCOMMENT |$/*/$ x\n*/$|2 @2]"}},
      {u"$/*\nx\n*/$\n", {u"[0/26/44 NEWCOMMENT |$/*\nx\n*/$|2 @3]", T(u"\n")}},
      {u"x\n$  \ny", {T(u"x"), T(u"\n"), T(u"y")}},
      {u"x\n$\n$\t\r\n$ ", {T(u"x"), T(u"\n")}},
      {u"$BEGIN COMMENT$ a $END  COMMENT$z",
       {kDollar, C(kPatBegin, u"BEGIN"), C(kPatComment, u"COMMENT"), kDollar,
        u"[0/24/128 STREAM | a |2 @1]", endComment + u"1]", T(u"z")}},
      {u"$BEGIN COMMENT$ a $E ND COMMENT$",
       {kDollar, C(kPatBegin, u"BEGIN"), C(kPatComment, u"COMMENT"), kDollar,
        u"[0/24/128 STREAM | a |2 @1]", endComment + u"1]"}},
      {u"$BEGIN COMMENT$ see $END here $ END\nCOMMENT$",
       {kDollar, C(kPatBegin, u"BEGIN"), C(kPatComment, u"COMMENT"), kDollar,
        u"[0/24/128 STREAM | see $END here |2 @2]", endComment + u"2]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(Events(c.text), c.events);
  }
}

// Messages go to a file; fresh counters.
class PatternScanFailure : public ::testing::Test {
protected:
  // Gives each test its own counters, which the absolute count of 0 in the constant string test
  // depends on.
  test::StateGuard state_;
};

TEST_F(PatternScanFailure, OneMessageAndTheScanStops) {
  // One more than the capacity. The error comes at the name's character number kCapacity, which
  // sits in column kCapacity + 1 because the dollar takes column 1.
  const std::u16string longName(PINX_scan::kCapacity + 1, u'n');
  struct Case {
    int entityKind;
    std::u16string text;
    int id;
    // Column of the last character read, except for an unclosed string, which points at its
    // opening quote: in $s = "ab that is column 6. A line feed counts as column 0 of the next
    // line. After a line break, $  y is read as far as y, column 4, since blanks alone would have
    // made it a marker; on the first line reading stops at the blank, column 2.
    int line, column;
  } cases[] = {
      {0, u"$ x = 1$", msg::ERR_DECL_PATTERN_SYNTAX_1, 1, 2},        // no marker on the first line
      {8, u"a $ b", msg::ERR_DECL_PATTERN_SYNTAX_1, 1, 4},
      {0, u"x\n$  y\n", msg::ERR_DECL_PATTERN_SYNTAX_1, 2, 4},
      {0, u"$x\ny$", msg::ERR_DECL_PATTERN_SYNTAX_1, 2, 0},           // a line feed in a command
      {0, u"$s :: STREAM = \"abc", msg::ERR_DECL_TYPE_LIT_2, 1, 16},
      {8, u"x\n$s = \"ab\ncd\"$", msg::ERR_DECL_TYPE_LIT_2, 2, 6},
      {0, u"a$/* open */", msg::ERR_DECL_PATTERN_COMM_1, 1, 12},
      {0, u"$BEGIN COMMENT$ x $END COMMENT", msg::ERR_DECL_SCRIPT_COMM_1, 1, 30},
      {6, u"$BEGIN COMMENT$\n", msg::ERR_DECL_SCRIPT_COMM_1, 2, 0},
      {8, u"$BEGIN COMMENT$ x", msg::ERR_DECL_PATTERN_COMM_1, 1, 17},
      {0, u"$" + longName + u"$", msg::ERR_EXEC_ENVIRON_FATAL_1, 1, PINX_scan::kCapacity + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const int errors = TheMessageState().ErrorCount;
    Recorder sink;
    PoutScanX scan(c.entityKind, sink, true, u"/proj/m.zop", c.text);
    test::CaptureOutput capture;
    const int code = ScanAll(scan, sink);
    // Taken before the checks so that a wrong count can print the messages that were raised.
    const std::string out = capture.Text();
    EXPECT_EQ(code, PINX_scan::kFatal);
    EXPECT_EQ(TheMessageState().ErrorCount, errors + 1) << out;
    EXPECT_EQ(TheMessageState().CurrentMessageId, c.id);
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINENUMBER), ToText(c.line));
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINEPOSITION), ToText(c.column));
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYNAME), u"/proj/m.zop");
    if (c.id == msg::ERR_EXEC_ENVIRON_FATAL_1) {
      EXPECT_EQ(MessageParameterValue(ERRSTR_FATAL_REASON), u"Token buffer overflow");
    }
    // A failed token must not leave its start mark behind in the source.
    EXPECT_FALSE(scan.Source().HasTokenStart());
  }
}

TEST_F(PatternScanFailure, AConstantStringOnlyRecordsTheId) {
  struct Case {
    std::u16string text;
    int id;
  } cases[] = {
      {u"a $ b", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {u"$\"ab", msg::ERR_DECL_TYPE_LIT_2},
      {u"$" + std::u16string(PINX_scan::kCapacity + 1, u'n'), msg::ERR_EXEC_ENVIRON_FATAL_2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    Recorder sink;
    // This constructor takes neither a name nor a flag. Errors of such a text are not counted as
    // messages; the caller has to fetch the id from the source. An overflow has its own id here,
    // FATAL_2, where a named text gives FATAL_1.
    PoutScanX scan(0, sink, c.text);
    test::CaptureOutput capture;
    EXPECT_EQ(ScanAll(scan, sink), PINX_scan::kFatal);
    capture.Text();
    EXPECT_EQ(TheMessageState().ErrorCount, 0);
    EXPECT_EQ(scan.Source().RecordedId(), c.id);
  }
}

TEST(PatternScanLimits, ATokenUpToTheBufferCapacity) {
  // The longest name that fits: one character fewer than the capacity passes, and the next one
  // would overflow.
  const std::u16string name(PINX_scan::kCapacity - 1, u'n');
  Recorder sink;
  const std::u16string text = u"$" + name + u"$";
  PoutScanX scan(0, sink, false, u"stream", text);
  EXPECT_EQ(scan.Lex(), '$');
  EXPECT_EQ(scan.Lex(), kPatIdent);
  EXPECT_EQ(scan.Text().size(), name.size());
  EXPECT_EQ(scan.Lex(), '$');
  EXPECT_EQ(scan.Lex(), 0);
}

} // namespace
} // namespace zop
