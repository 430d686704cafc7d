/*
 * Feeds short texts to CScan and checks two things: the position GetChar keeps while reading, and
 * what ReportSyntaxError does with a scanner stopped inside a marked token. The report tests build
 * that scanner with ScannerInLiteral and pass it to Report, which captures the console. A normal
 * report picks a message, counts an error and drops the token mark; a quiet one only records the
 * id and keeps the mark.
 */
#include "runtime/ConsoleOutput.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/StateGuard.h"
#include "tests/support/Text.h"
#include "types/Scan.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

TEST(ScanGetChar, CountsLinesAndColumns) {
  struct Case {
    std::u16string text;
    std::vector<int> chars;
    int line, column, lineStart;
  } cases[] = {
      {u"", {}, 1, 0, 0},
      {u"a\nb", {'a', '\n', 'b'}, 2, 1, 2},
      {u"\n\n", {'\n', '\n'}, 3, 0, 2},
      {u"ab\r\n", {'a', 'b', '\r', '\n'}, 2, 0, 4},
      {std::u16string{u'\u0124', char16_t(0xD83D), char16_t(0xDE00)}, {0x124, 0xD83D, 0xDE00}, 1, 3, 0}, // units, not code points
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CScan scan;
    scan.SetText(c.text);
    std::vector<int> read;
    // The result is kept as an int so that -1 stays distinct from every 16-bit unit.
    for (int ch; (ch = scan.GetChar()) != -1;)
      read.push_back(ch);
    EXPECT_EQ(read, c.chars);
    EXPECT_EQ(scan.GetChar(), -1); // the end stays the end
    EXPECT_EQ(scan.Line(), c.line);
    EXPECT_EQ(scan.Column(), c.column);
    EXPECT_EQ(scan.LineStart(), c.lineStart);
    // The extra read at the end must not move the position past the text.
    EXPECT_EQ(scan.ReadPosition(), static_cast<int>(c.text.size()));
  }
  EXPECT_EQ(CScan().GetChar(), -1); // no text yet
}

TEST(ScanGetChar, NewTextStartsAfresh) {
  const std::u16string first = u"x\ny";
  const std::u16string second = u"z";
  CScan scan;
  scan.SetText(first);
  while (scan.GetChar() != -1) {
  }
  scan.SetText(second);
  EXPECT_EQ(scan.Line(), 1);
  EXPECT_EQ(scan.Column(), 0);
  EXPECT_EQ(scan.GetChar(), 'z');
  EXPECT_EQ(scan.GetChar(), -1);
}

// Console mode into a file, fresh counters; the state is put back afterwards.
class ScanReport : public ::testing::Test {
protected:
  test::StateGuard state_;

  // A scanner on line 3 of a text, inside a literal that began at column 2.
  static CScan ScannerInLiteral(const std::u16string& text) {
    CScan scan;
    scan.SetText(text);
    for (int i = 0; i < 5; ++i)
      scan.GetChar();
    scan.MarkTokenStart();
    scan.GetChar();
    return scan;
  }

  std::string Report(CScan& scan, int id, int fileKind, const std::u16string& message,
                     const std::u16string& detail) {
    // The location is fixed and independent of the scanner's own text, so the marker line can be
    // predicted in every test.
    ScanMessageLocation location;
    location.entityName = u"/proj/a.zpt";
    location.lineNumber = 3;
    location.lineText = u"\tx 'abc";
    location.position = 4;
    location.fileKind = fileKind;
    test::CaptureOutput capture;
    scan.ReportSyntaxError(id, location, message, detail);
    return capture.Text();
  }

};

TEST_F(ScanReport, ChoosesTheMessage) {
  // "Syntax error" replaces the passed id by one chosen from the file kind: 1 gives the type
  // message, 0 and 6 the script one, 2 and 8 the pattern one. The other text becomes a fatal
  // error, and an empty text keeps the id.
  struct Case {
    std::u16string message;
    int id;
    int fileKind;
    int reported;
    const char* shown; // symbol or text that must appear
  } cases[] = {
      {u"Syntax error", msg::ERR_EXEC_ENVIRON_FATAL_2, 1, msg::ERR_DECL_TYPE_SYNTAX_1, "ERR_DECL_TYPE_SYNTAX_1"},
      {u"Syntax error", msg::ERR_EXEC_ENVIRON_FATAL_2, 0, msg::ERR_DECL_SCRIPT_SYNTAX_1, "ERR_DECL_SCRIPT_SYNTAX_1"},
      {u"Syntax error", msg::ERR_EXEC_ENVIRON_FATAL_2, 6, msg::ERR_DECL_SCRIPT_SYNTAX_1, "ERR_DECL_SCRIPT_SYNTAX_1"},
      {u"Syntax error", msg::ERR_EXEC_ENVIRON_FATAL_2, 2, msg::ERR_DECL_PATTERN_SYNTAX_1, "ERR_DECL_PATTERN_SYNTAX_1"},
      {u"Syntax error", msg::ERR_EXEC_ENVIRON_FATAL_2, 8, msg::ERR_DECL_PATTERN_SYNTAX_1, "ERR_DECL_PATTERN_SYNTAX_1"},
      {u"Token buffer overflow", msg::ERR_EXEC_ENVIRON_FATAL_2, 1, msg::ERR_EXEC_ENVIRON_FATAL_1, "Fatal error: Token buffer overflow"},
      {u"", msg::ERR_DECL_TYPE_COMM_1, 1, msg::ERR_DECL_TYPE_COMM_1, "ERR_DECL_TYPE_COMM_1"},
  };
  const std::u16string text = u"a\nb\nc 'abc";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Built anew for each row, because a report clears the token start.
    CScan scan = ScannerInLiteral(text);
    ASSERT_TRUE(scan.HasTokenStart());
    const int errors = TheMessageState().ErrorCount;
    const std::string out = Report(scan, c.id, c.fileKind, c.message, u"");
    EXPECT_EQ(TheMessageState().CurrentMessageId, c.reported);
    EXPECT_EQ(TheMessageState().ErrorCount, errors + 1);
    EXPECT_EQ(out.rfind("\n", 0), 0u) << out; // the line end comes first
    EXPECT_NE(out.find(c.shown), std::string::npos) << out;
    // Position 4 in "\tx 'abc" puts the caret at index 4: the tab is kept and the three units
    // after it become blanks, so the caret lines up under the text.
    EXPECT_EQ(MessageParameterValue(ERRSTR_ENTITYLINEPOSITIONMARK), u"\t   ^");
    EXPECT_FALSE(scan.HasTokenStart());
    EXPECT_EQ(scan.TokenLine(), -1);
    EXPECT_EQ(scan.TokenColumn(), -1);
    EXPECT_EQ(scan.RecordedId(), CScan::kNoRecordedId);
  }
}

TEST_F(ScanReport, QuietRecordsTheIdOnly) {
  const std::u16string text = u"a\nb\nc 'abc";
  CScan scan = ScannerInLiteral(text);
  scan.SetQuiet(true);
  // Turning quiet on already sets a default id, before anything is reported.
  EXPECT_EQ(scan.RecordedId(), msg::ERR_DECL_SCRIPT_SYNTAX_1);

  // The passed id is recorded as it is, although the same text and file kind would select the
  // script message in a normal report. The next report overwrites it.
  EXPECT_EQ(Report(scan, msg::ERR_EXEC_ENVIRON_FATAL_2, 0, u"Syntax error", u""), "\n");
  EXPECT_EQ(scan.RecordedId(), msg::ERR_EXEC_ENVIRON_FATAL_2);
  EXPECT_EQ(Report(scan, msg::ERR_DECL_TYPE_LIT_1, 1, u"", u"detail"), "\n");
  EXPECT_EQ(scan.RecordedId(), msg::ERR_DECL_TYPE_LIT_1);

  EXPECT_EQ(TheMessageState().ErrorCount, 0);
  EXPECT_TRUE(scan.HasTokenStart());
  EXPECT_EQ(scan.TokenLine(), 3);
  EXPECT_EQ(scan.TokenColumn(), 1);
}

TEST_F(ScanReport, LineEndIsARecordUnderTheEditor) {
  TheOutputState().recordMode = true;
  CScan scan;
  scan.SetQuiet(true);
  const std::string out = Report(scan, msg::ERR_EXEC_ENVIRON_FATAL_2, 0, u"Syntax error", u"");
  // In record mode the console receives two bytes per unit, low byte first. The casts to unsigned
  // char stop bytes from 0x80 up from being sign-extended into the high half.
  std::u16string units;
  for (std::size_t i = 0; i + 1 < out.size(); i += 2)
    units += static_cast<char16_t>(static_cast<unsigned char>(out[i]) |
                                  (static_cast<unsigned char>(out[i + 1]) << 8));
  EXPECT_EQ(units.rfind(szMessageBegin, 0), 0u);
  EXPECT_NE(units.find(szMessageEnd), std::u16string::npos);
}

} // namespace
} // namespace zop
