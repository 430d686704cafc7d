#include "patterns/PatternScanner.h"
#include "patterns/PatternTokens.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/StateGuard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

// Tokens and scanner-built commands in the order they arrive, as readable lines:
// "t a" a text piece, "c 123 x" another code with its text, "[...]" a command.
struct Recorder : PatternScanSink {
  std::vector<std::wstring> events;
  void AppendParsedCommand(const ScannedCommand& c) override {
    events.push_back(L"[" + std::to_wstring(ToInt(c.blockMarker)) + L"/" +
                     std::to_wstring(ToInt(c.elementKind)) + L"/" + std::to_wstring(ToInt(c.command)) + L" " +
                     c.displayText + L" " + c.endKeyword + L"|" + c.body + L"|" +
                     std::to_wstring(ToInt(c.negation)) + L" @" + std::to_wstring(c.line) + L"]");
  }
};

std::wstring Event(int code, std::wstring_view text) {
  if (code == kPatTextPiece)
    return L"t " + std::wstring(text);
  return L"c " + std::to_wstring(code) + L" " + std::wstring(text);
}

// Scans the whole text; reads a block comment's body after "$BEGIN COMMENT$" as the
// parser does. Returns the last code (0 or kFatal).
int ScanAll(PoutScanX& scan, Recorder& sink) {
  std::vector<int> codes;
  int code;
  while ((code = scan.Lex()) > 0) {
    sink.events.push_back(Event(code, scan.Text()));
    codes.push_back(code);
    const std::size_t n = codes.size();
    if (code == '$' && n >= 4 && codes[n - 3] == kPatBegin && codes[n - 2] == kPatComment &&
        scan.ReadBlockCommentBody() != 0)
      return PINX_scan::kFatal;
  }
  return code;
}

std::vector<std::wstring> Events(const std::wstring& text) {
  Recorder sink;
  PoutScanX scan(0, sink, false, L"stream", text);
  EXPECT_EQ(ScanAll(scan, sink), 0);
  return sink.events;
}

std::wstring C(int code, const std::wstring& text) { return Event(code, text); }
std::wstring T(const std::wstring& text) { return Event(kPatTextPiece, text); }
const std::wstring kDollar = C('$', L"$");

TEST(PatternScanTokens, CodesAndValues) {
  struct Case {
    std::wstring text;
    std::vector<std::wstring> events;
  } cases[] = {
      {L"", {}},
      {L"a$$b", {T(L"a"), T(L"$"), T(L"b")}},
      {L"$ZOP:STREAM:MERGE_STREAM$",
       {kDollar, C(kPatIdent, L"ZOP"), C(kPatColonName, L":STREAM"),
        C(kPatColonName, L":MERGE_STREAM"), kDollar}},
      {L"$BEGIN ZOP VERSION=\"1.0.0\"$",
       {kDollar, C(kPatBegin, L"BEGIN"), C(kPatZop, L"ZOP"), C(kPatVersion, L"VERSION"),
        C(kPatAssign, L"="), C(kPatStringLiteral, L"\"1.0.0\""), kDollar}},
      {L"$\"a\"\"b\" \"a\" \"b\"$",
       {kDollar, C(kPatStringLiteral, L"\"a\"\"b\""), C(kPatStringLiteral, L"\"a\""),
        C(kPatStringLiteral, L"\"b\""), kDollar}},
      {L"$\"\"\"\"$", {kDollar, C(kPatStringLiteral, L"\"\"\"\""), kDollar}},
      {L"$12.5 12ab$12.5 12ab",
       {kDollar, C(kPatFloatNumber, L"12.5"), C('1', L"12ab"), kDollar, T(L"12.5"), T(L" "),
        T(L"12ab")}},
      {L"$1e5 1.5e-3f .5 1. 7uL 1e 0x1 1e+ .$",
       {kDollar, C(kPatFloatNumber, L"1e5"), C(kPatFloatNumber, L"1.5e-3f"),
        C(kPatFloatNumber, L".5"), C(kPatFloatNumber, L"1."), C(kPatIntegerNumber, L"7uL"),
        C('1', L"1e"), C('0', L"0x1"), C('1', L"1e"), C(kPatAdd, L"+"), T(L"."), kDollar}},
      {L"$SET:x$SET$", // a '$' at the end is dropped
       {kDollar, C(kPatIdent, L"SET"), C(kPatColonName, L":x"), kDollar, T(L"SET")}},
      {L"$^$^", {kDollar, T(L"^"), kDollar, T(L"^")}},
      {L"a\\$x$", {T(L"a"), T(L"\\"), kDollar, C(kPatIdent, L"x"), kDollar}},
      {L"x1 _a\t\r\n", {T(L"x1"), T(L" "), T(L"_a"), T(L"\t"), T(L"\r"), T(L"\n")}},
      {L"\u0124", {kDollar, C(kPatCharEscape, L"\\u"), C(kPatIntegerNumber, L"0292"), kDollar}},
      {L"a\uFF24", {T(L"a"), kDollar, C(kPatCharEscape, L"\\u"),
                    C(kPatIntegerNumber, L"65316"), kDollar}},
      // Above U+00FF no letter, quote or line feed by the low byte.
      {L"$a\u0141b\u0122\u010A$\u0141",
       {kDollar, C(kPatIdent, L"a"), T(L"\u0141"), C(kPatIdent, L"b"), T(L"\u0122"),
        T(L"\u010A"), kDollar, T(L"\u0141")}},
      {L"$TRUE FALSE ZOP VERSION SEPARATOR COMMENT MAIN SCRIPT PATTERN BEGIN END ALL "
       L"CHANGE EXTEND IF SET GET TRUEx begin$",
       {kDollar, C(kPatBoolLiteral, L"TRUE"), C(kPatBoolLiteral, L"FALSE"), C(kPatZop, L"ZOP"),
        C(kPatVersion, L"VERSION"), C(kPatSeparator, L"SEPARATOR"), C(kPatComment, L"COMMENT"),
        C(kPatMain, L"MAIN"), C(kPatScript, L"SCRIPT"), C(kPatPattern, L"PATTERN"),
        C(kPatBegin, L"BEGIN"), C(kPatEnd, L"END"), C(kPatAll, L"ALL"),
        C(kPatChange, L"CHANGE"), C(kPatExtend, L"EXTEND"), C(kPatIf, L"IF"),
        C(kPatSet, L"SET"), C(kPatGet, L"GET"), C(kPatIdent, L"TRUEx"),
        C(kPatIdent, L"begin"), kDollar}},
      {L"$+= -= /= *= %= ||= &&= = + - / * % || && :: == != < <= > >= :~ [ ] \\n \\u"
       L" ! # & ' ( ) , ; ? ~ | : \\ :1\v\f$",
       {kDollar, C(kPatAddAssign, L"+="), C(kPatSubtractAssign, L"-="),
        C(kPatDivideAssign, L"/="), C(kPatMultiplyAssign, L"*="), C(kPatModuloAssign, L"%="),
        C(kPatOrAssign, L"||="), C(kPatAndAssign, L"&&="), C(kPatAssign, L"="),
        C(kPatAdd, L"+"), C(kPatSubtract, L"-"), C(kPatDivide, L"/"), C(kPatMultiply, L"*"),
        C(kPatModulo, L"%"), C(kPatOr, L"||"), C(kPatAnd, L"&&"), C(kPatScope, L"::"),
        C(kPatEqual, L"=="), C(kPatNotEqual, L"!="), C(kPatLess, L"<"),
        C(kPatLessEqual, L"<="), C(kPatGreater, L">"), C(kPatGreaterEqual, L">="),
        C(kPatColonTilde, L":~"), C(kPatOpenBracket, L""), C(kPatCloseBracket, L""),
        C(kPatNewlineEscape, L"\\n"), C(kPatCharEscape, L"\\u"), C('!', L"!"), C('#', L"#"),
        C('&', L"&"), C('\'', L"'"), C('(', L"("), C(')', L")"), C(',', L","), C(';', L";"),
        C('?', L"?"), C('~', L"~"), T(L"|"), T(L":"), T(L"\\"), T(L":"),
        C(kPatIntegerNumber, L"1"), kDollar}},
      {L"$:::a:~b$", {kDollar, C(kPatScope, L"::"), C(kPatColonName, L":a"),
                      C(kPatColonTilde, L":~"), C(kPatIdent, L"b"), kDollar}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(Events(c.text), c.events);
  }
}

// Message columns include the look-ahead, so a token reads exactly as far as it must.
TEST(PatternScanTokens, ReadsNoFurtherThanTheRules) {
  const std::wstring text = L"$ab==c\"d\"$[x] 1.e";
  Recorder sink;
  PoutScanX scan(0, sink, false, L"stream", text);
  std::vector<int> offsets;
  while (scan.Lex() > 0)
    offsets.push_back(scan.Source().ReadPosition());
  // '$' with its two checks, ab, ==, c, "d" with its peek, '$', '[', x, ']', " " in
  // text, "1." up to the end, "e"
  EXPECT_EQ(offsets, (std::vector<int>{3, 4, 5, 7, 10, 10, 11, 13, 13, 14, 17, 17}));
}

TEST(PatternScanTokens, LineNumbersOfCommandsAndText) {
  for (const std::wstring end : {L"\r\n", L"\n"}) {
    SCOPED_TRACE(end.size());
    const std::wstring text = L"a" + end + L"$x$" + end + end + L"$y$";
    Recorder sink;
    PoutScanX scan(0, sink, false, L"stream", text);
    std::vector<int> closingLines;
    for (int code, dollars = 0; (code = scan.Lex()) > 0;) {
      if (code == '$' && ++dollars % 2 == 0)
        closingLines.push_back(scan.LineNumber());
    }
    EXPECT_EQ(closingLines, (std::vector<int>{2, 4}));
  }
}

TEST(PatternScanCommands, BuiltByTheScanner) {
  const std::wstring endComment = L"[7/22/43 COMMENT END||2 @";
  struct Case {
    std::wstring text;
    std::vector<std::wstring> events;
  } cases[] = {
      {L"$/$", {L"[0/8/107 $/$ ||2 @1]"}},
      {L"a\n$/$b", {T(L"a"), T(L"\n"), L"[0/8/107 $/$ ||2 @2]", T(L"b")}},
      {L"a$/* x */$b", {T(L"a"), L"[0/26/44 NEWCOMMENT |$/* x */$|2 @1]", T(L"b")}},
      {L"$/*/$ x\n*/$", {L"[0/26/44 NEWCOMMENT |$/*/$ x\n*/$|2 @2]"}},
      {L"$/*\nx\n*/$\n", {L"[0/26/44 NEWCOMMENT |$/*\nx\n*/$|2 @3]", T(L"\n")}},
      {L"x\n$  \ny", {T(L"x"), T(L"\n"), T(L"y")}},
      {L"x\n$\n$\t\r\n$ ", {T(L"x"), T(L"\n")}},
      {L"$BEGIN COMMENT$ a $END  COMMENT$z",
       {kDollar, C(kPatBegin, L"BEGIN"), C(kPatComment, L"COMMENT"), kDollar,
        L"[0/24/128 STREAM | a |2 @1]", endComment + L"1]", T(L"z")}},
      {L"$BEGIN COMMENT$ a $E ND COMMENT$",
       {kDollar, C(kPatBegin, L"BEGIN"), C(kPatComment, L"COMMENT"), kDollar,
        L"[0/24/128 STREAM | a |2 @1]", endComment + L"1]"}},
      {L"$BEGIN COMMENT$ see $END here $ END\nCOMMENT$",
       {kDollar, C(kPatBegin, L"BEGIN"), C(kPatComment, L"COMMENT"), kDollar,
        L"[0/24/128 STREAM | see $END here |2 @2]", endComment + L"2]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(Events(c.text), c.events);
  }
}

// Messages go to a file; fresh counters.
class PatternScanFailure : public ::testing::Test {
protected:
  test::StateGuard state_;
};

TEST_F(PatternScanFailure, OneMessageAndTheScanStops) {
  const std::wstring longName(PINX_scan::kCapacity + 1, L'n');
  struct Case {
    int entityKind;
    std::wstring text;
    int id;
    int line, column;
  } cases[] = {
      {0, L"$ x = 1$", msg::ERR_DECL_PATTERN_SYNTAX_1, 1, 2},        // no marker on the first line
      {8, L"a $ b", msg::ERR_DECL_PATTERN_SYNTAX_1, 1, 4},
      {0, L"x\n$  y\n", msg::ERR_DECL_PATTERN_SYNTAX_1, 2, 4},
      {0, L"$x\ny$", msg::ERR_DECL_PATTERN_SYNTAX_1, 2, 0},           // a line feed in a command
      {0, L"$s :: STREAM = \"abc", msg::ERR_DECL_TYPE_LIT_2, 1, 16},
      {8, L"x\n$s = \"ab\ncd\"$", msg::ERR_DECL_TYPE_LIT_2, 2, 6},
      {0, L"a$/* open */", msg::ERR_DECL_PATTERN_COMM_1, 1, 12},
      {0, L"$BEGIN COMMENT$ x $END COMMENT", msg::ERR_DECL_SCRIPT_COMM_1, 1, 30},
      {6, L"$BEGIN COMMENT$\n", msg::ERR_DECL_SCRIPT_COMM_1, 2, 0},
      {8, L"$BEGIN COMMENT$ x", msg::ERR_DECL_PATTERN_COMM_1, 1, 17},
      {0, L"$" + longName + L"$", msg::ERR_EXEC_ENVIRON_FATAL_1, 1, PINX_scan::kCapacity + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const int errors = TheMessageState().ErrorCount;
    Recorder sink;
    PoutScanX scan(c.entityKind, sink, true, L"/proj/m.zop", c.text);
    test::CaptureOutput capture;
    const int code = ScanAll(scan, sink);
    const std::string out = capture.Text();
    EXPECT_EQ(code, PINX_scan::kFatal);
    EXPECT_EQ(TheMessageState().ErrorCount, errors + 1) << out;
    EXPECT_EQ(TheMessageState().CurrentMessageId, c.id);
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINENUMBER), std::to_wstring(c.line));
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINEPOSITION), std::to_wstring(c.column));
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYNAME), L"/proj/m.zop");
    if (c.id == msg::ERR_EXEC_ENVIRON_FATAL_1) {
      EXPECT_EQ(MessageParameterValue(ERRSTR_FATAL_REASON), L"Token buffer overflow");
    }
    EXPECT_FALSE(scan.Source().HasTokenStart());
  }
}

TEST_F(PatternScanFailure, AConstantStringOnlyRecordsTheId) {
  struct Case {
    std::wstring text;
    int id;
  } cases[] = {
      {L"a $ b", msg::ERR_DECL_PATTERN_SYNTAX_1},
      {L"$\"ab", msg::ERR_DECL_TYPE_LIT_2},
      {L"$" + std::wstring(PINX_scan::kCapacity + 1, L'n'), msg::ERR_EXEC_ENVIRON_FATAL_2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    Recorder sink;
    PoutScanX scan(0, sink, c.text);
    test::CaptureOutput capture;
    EXPECT_EQ(ScanAll(scan, sink), PINX_scan::kFatal);
    capture.Text();
    EXPECT_EQ(TheMessageState().ErrorCount, 0);
    EXPECT_EQ(scan.Source().RecordedId(), c.id);
  }
}

TEST(PatternScanLimits, ATokenUpToTheBufferCapacity) {
  const std::wstring name(PINX_scan::kCapacity - 1, L'n');
  Recorder sink;
  const std::wstring text = L"$" + name + L"$";
  PoutScanX scan(0, sink, false, L"stream", text);
  EXPECT_EQ(scan.Lex(), '$');
  EXPECT_EQ(scan.Lex(), kPatIdent);
  EXPECT_EQ(scan.Text().size(), name.size());
  EXPECT_EQ(scan.Lex(), '$');
  EXPECT_EQ(scan.Lex(), 0);
}

} // namespace
} // namespace zop
