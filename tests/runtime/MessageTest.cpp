#include "runtime/ConsoleOutput.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/StateGuard.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

// Console mode into a file, fresh counters; the state is put back afterwards.
class MessageReport : public ::testing::Test {
protected:
  test::StateGuard state_;

  template <typename Location> std::string Report(int id, const Location& location) {
    test::CaptureOutput capture;
    {
      CMessage message(id, location);
      message.Report();
    }
    return capture.Text();
  }

  std::string ReportReason(int id, const std::u16string& reason) {
    test::CaptureOutput capture;
    {
      CMessage message(id, reason);
      message.Report();
    }
    return capture.Text();
  }

  // Every message is also kept in record form, so the record fields can be checked.
  template <typename Location> MessageRecord RecordOf(int id, const Location& location) {
    TheOutputState().recordMode = true;
    std::string bytes = Report(id, location);
    TheOutputState().recordMode = false;
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                   (static_cast<unsigned char>(bytes[i + 1]) << 8));
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos && lines.size() < 14;
         start = end + 2)
      lines.push_back(text.substr(start, end - start));
    MessageRecord record;
    if (lines.size() < 14)
      return record;
    record.kind = std::stoi(test::Utf8(lines[1]));
    record.messageId = std::stoi(test::Utf8(lines[4]));
    record.messageSymbol = lines[5];
    record.helpPage = lines[6];
    record.sourceFile1 = lines[7];
    record.line1 = std::stoi(test::Utf8(lines[8]));
    record.column1 = std::stoi(test::Utf8(lines[9]));
    record.sourceFile2 = lines[10];
    record.line2 = std::stoi(test::Utf8(lines[11]));
    record.column2 = std::stoi(test::Utf8(lines[12]));
    return record;
  }

};

MessageLocation ScriptLocation() {
  MessageLocation location;
  location.entityName = u"C:\\proj\\main.zop";
  location.lineNumber = 12;
  location.lineText = u"$x$";
  location.positionMark = u"^";
  location.position = -1;
  location.entityKind = 0;
  location.name = u"x";
  return location;
}

TEST_F(MessageReport, RunTimeMessage) {
  EXPECT_EQ(Report(msg::ERR_DECL_SCRIPT_VAR_5, ScriptLocation()),
            "\nERROR: ERR_DECL_SCRIPT_VAR_5\nVariable x not declared\n\n$x$\n^\n"
            "At line 12 of Script /proj/main.zop\n\n");
  MessageRecord record = RecordOf(msg::ERR_DECL_SCRIPT_VAR_5, ScriptLocation());
  EXPECT_EQ(record.kind, kRecordError);
  EXPECT_EQ(record.messageId, msg::ERR_DECL_SCRIPT_VAR_5);
  EXPECT_EQ(record.helpPage, u"ZOP_Help_Fehlermeldung_ERR_DECL_SCRIPT_VAR_5.htm");
  EXPECT_EQ(record.sourceFile1, u"C:\\proj\\main.zop");
  EXPECT_EQ(record.line1, 12);
  EXPECT_EQ(record.column1, -1);
  EXPECT_EQ(TheMessageState().ErrorCount, 2);
}

TEST_F(MessageReport, PositionAndEntityKind) {
  MessageLocation location = ScriptLocation();
  location.position = 5;
  EXPECT_NE(Report(msg::ERR_DECL_SCRIPT_VAR_5, location)
                .find("$x$\n    ^\nAt line 12 near position 5 of Script /proj/main.zop\n\n"),
            std::string::npos);
  for (auto [kind, text] : {std::pair{2, "of Unknown "}, {8, "of Pattern "}, {6, "of Script "}}) {
    location.entityKind = kind;
    EXPECT_NE(Report(msg::ERR_DECL_SCRIPT_VAR_5, location).find(text), std::string::npos) << kind;
  }
  // A value that looks like a placeholder is not replaced again.
  location.name = u"<VAR_TYPE>";
  location.type = u"INTEGER";
  location.secondType = u"STRING";
  location.secondName = u"y";
  EXPECT_NE(Report(msg::ERR_DECL_SCRIPT_MACRO_3, location).find("Type ::INTEGER of parameter <VAR_TYPE> within"),
            std::string::npos);
}

TEST_F(MessageReport, DataMessageCarriesBothPositions) {
  DataMessageLocation location;
  location.userTypeFile = u"/t/types.zdt";
  location.userTypeLineNumber = 3;
  location.userTypeLineText = u"  b::INTEGER";
  location.userTypePositionMark = u"   ^";
  location.userTypePosition = 4;
  location.inputName = u"/d/in.txt";
  location.inputLineNumber = 7;
  location.inputLineText = u"xyz";
  location.inputPosition = 1;
  location.elementLabel = u"a.b";
  location.categoryOrType = u"INTEGER";
  std::string text = Report(msg::ERR_PARSE_TYPE_ELEM_1, location);
  const std::string tail = "At line 7 near position 1 of Data in.txt\n\n  b::INTEGER\n   ^\n"
                           "Declared at line 3 near position 4 of type types\n\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_NE(text.find("a.b"), std::string::npos);

  MessageRecord record = RecordOf(msg::ERR_PARSE_TYPE_ELEM_1, location);
  EXPECT_EQ(record.sourceFile1, u"/d/in.txt");
  EXPECT_EQ(record.line1, 7);
  EXPECT_EQ(record.column1, 1);
  EXPECT_EQ(record.sourceFile2, u"/t/types.zdt");
  EXPECT_EQ(record.line2, 3);
  EXPECT_EQ(record.column2, 4);
}

TEST_F(MessageReport, ReasonMessages) {
  EXPECT_EQ(ReportReason(msg::ERR_EXEC_ENVIRON_FATAL_4, u""), "\nERROR: ERR_EXEC_ENVIRON_FATAL_4\nProcess canceled!!!\n\n");
  EXPECT_EQ(ReportReason(msg::ERR_EXEC_ENVIRON_FATAL_1, u"Internal error. "),
            "\nERROR: ERR_EXEC_ENVIRON_FATAL_1\nFatal error: Internal error. \n\n");
}

// The system's reason replaces the cause a catalogue text names, or follows a text
// that names none; a later message without a reason is not touched by it.
TEST_F(MessageReport, SystemReasonTakesThePlaceOfTheStatedCause) {
  struct Case {
    int id;
    std::u16string reason;
    const char* text;
  };
  const Case cases[] = {
      {msg::ERR_EXEC_SCRIPT_FILE_12, u"No space left on device",
       "Writing file /out/a.txt fails: No space left on device"},
      {msg::ERR_EXEC_SCRIPT_FILE_10, u"Read-only file system",
       "File /out/a.txt can not be overwritten: Read-only file system"},
      {msg::ERR_EXEC_SCRIPT_FILE_8, u"Permission denied", "File /out/a.txt is empty: Permission denied"},
      {msg::ERR_EXEC_SCRIPT_FILE_12, u"", "Writing file /out/a.txt fails, because of less memory or buffers"},
  };
  for (const Case& c : cases) {
    MessageLocation location = ScriptLocation();
    location.fileName = u"/out/a.txt";
    location.reason = c.reason;
    const std::string text = Report(c.id, location);
    EXPECT_NE(text.find(std::string("\n") + c.text + "\n\n"), std::string::npos) << text;
  }
}

TEST_F(MessageReport, UnknownIdDumpsParameters) {
  MessageLocation location;
  location.name = u"n";
  std::string text = Report(12345, location);
  EXPECT_EQ(text.rfind("\nERROR: ERR_UNKNOWN\nWrong Error Identifier!\n"
                       "vectorMessageParameters[ERRSTR_ISWARNING] = \n"
                       "vectorMessageParameters[ERRSTR_ENTITYTYPE] = Unknown\n", 0),
            0u);
  // Only parameters that hold a value follow, in their order.
  EXPECT_NE(text.find("vectorMessageParameters[ERRSTR_DOUBLEQUOTE] = \"\n"), std::string::npos);
  EXPECT_EQ(text.find("ERRSTR_VAR_NAME"), std::string::npos); // ERR_EXEC_ENVIRON_VAR_1 ids fill it, 12345 does not
  EXPECT_EQ(TheMessageState().ErrorCount, 1);
}

TEST_F(MessageReport, ScanMessagesPickTheirTwin) {
  struct Case {
    int id;
    int fileKind;
    const char* symbol;
    const char* entityType;
  };
  const Case cases[] = {{msg::ERR_DECL_SCRIPT_ELSE_2, 8, "ERR_DECL_PATTERN_ELSE_2", "of Pattern"},
                        {msg::ERR_DECL_PATTERN_ELSE_2, 0, "ERR_DECL_SCRIPT_ELSE_2", "of Script"},
                        {msg::ERR_DECL_PATTERN_ELSE_2, 6, "ERR_DECL_SCRIPT_ELSE_2", "of Script"},
                        {msg::ERR_DECL_SCRIPT_ELSE_2, 1, "ERR_DECL_SCRIPT_ELSE_2", "of Type"}};
  for (const Case& c : cases) {
    ScanMessageLocation location;
    location.fileKind = c.fileKind;
    location.lineNumber = 4;
    location.position = 2;
    test::CaptureOutput capture;
    {
      CMessage message(c.id, location, u"FEATURE-X");
      message.Report();
    }
    std::string text = capture.Text();
    EXPECT_NE(text.find(std::string("ERROR: ") + c.symbol + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find(c.entityType), std::string::npos) << text;
    EXPECT_NE(text.find("FEATURE-X"), std::string::npos) << text;
  }
}

TEST_F(MessageReport, WarningRecordHasOnlyItsKind) {
  MessageLocation location;
  location.fileName = u"a.zpt";
  std::string text = Report(msg::WARN_EXEC_SCRIPT_FILE_2, location);
  EXPECT_EQ(text.rfind("\nWARNING: WARN_EXEC_SCRIPT_FILE_2\n", 0), 0u);
  EXPECT_EQ(TheMessageState().WarningCount, 1);
  MessageRecord record = RecordOf(msg::WARN_EXEC_SCRIPT_FILE_2, location);
  EXPECT_EQ(record.kind, kRecordWarning);
  EXPECT_EQ(record.messageId, 0);
  EXPECT_EQ(record.messageSymbol, u"szMessageID");
  EXPECT_EQ(record.helpPage, u"szMessageHtmID");
  EXPECT_EQ(record.sourceFile1, szEmptySourceFile1);
  EXPECT_EQ(record.sourceFile2, szEmptySourceFile2);
}

TEST(MessageParameters, ResetAndHelpers) {
  InitMessageParameters();
  ResetMessageParameters();
  EXPECT_EQ(MessageParameterValue(ERRSTR_VAR_NAME), u"<VAR_NAME>");
  EXPECT_EQ(MessageParameterValue(ERRSTR_DOUBLEQUOTE), u"\"");
  EXPECT_EQ(kMessageParameterCount, 61);

  EXPECT_EQ(MakeColumnMark(5), u"    ^");
  for (int n : {1, 0, -3})
    EXPECT_EQ(MakeColumnMark(n), u"^");

  std::u16string out;
  for (const char16_t* text : {u"ab!", u"ab!c"})
    EXPECT_EQ(FilterBangToken(7, text, out), 0);
  for (const char16_t* text : {u"a!", u"!ab", u"ab"}) {
    EXPECT_EQ(FilterBangToken(7, text, out), 7);
    EXPECT_EQ(out, text);
  }
}

TEST(GeneratorExitCode, FromCounters) {
  MessageState saved = TheMessageState();
  struct Case {
    int errors, warnings, code;
  };
  for (Case c : {Case{0, 0, 0}, Case{0, 1, 2}, Case{1, 5, 1}}) {
    TheMessageState().ErrorCount = c.errors;
    TheMessageState().WarningCount = c.warnings;
    EXPECT_EQ(GeneratorExitCode(), c.code);
  }
  TheMessageState() = saved;
}

} // namespace
} // namespace zop
