#include "runtime/ConsoleOutput.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunState.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/StateGuard.h"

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

  std::string ReportReason(int id, const std::wstring& reason) {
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
    std::wstring text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
      text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                   (static_cast<unsigned char>(bytes[i + 1]) << 8));
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos && lines.size() < 14;
         start = end + 2)
      lines.push_back(text.substr(start, end - start));
    MessageRecord record;
    if (lines.size() < 14)
      return record;
    record.kind = std::stoi(lines[1]);
    record.messageId = std::stoi(lines[4]);
    record.messageSymbol = lines[5];
    record.helpPage = lines[6];
    record.sourceFile1 = lines[7];
    record.line1 = std::stoi(lines[8]);
    record.column1 = std::stoi(lines[9]);
    record.sourceFile2 = lines[10];
    record.line2 = std::stoi(lines[11]);
    record.column2 = std::stoi(lines[12]);
    return record;
  }

};

MessageLocation ScriptLocation() {
  MessageLocation location;
  location.entityName = L"C:\\proj\\main.zop";
  location.lineNumber = 12;
  location.lineText = L"$x$";
  location.positionMark = L"^";
  location.position = -1;
  location.entityKind = 0;
  location.name = L"x";
  return location;
}

TEST_F(MessageReport, RunTimeMessage) {
  EXPECT_EQ(Report(msg::ERR_DECL_SCRIPT_VAR_5, ScriptLocation()),
            "\nERROR: ERR_DECL_SCRIPT_VAR_5\nVariable x not declared\n\n$x$\n^\n"
            "At line 12 of Script /proj/main.zop\n\n");
  MessageRecord record = RecordOf(msg::ERR_DECL_SCRIPT_VAR_5, ScriptLocation());
  EXPECT_EQ(record.kind, kRecordError);
  EXPECT_EQ(record.messageId, msg::ERR_DECL_SCRIPT_VAR_5);
  EXPECT_EQ(record.helpPage, L"ZOP_Help_Fehlermeldung_ERR_DECL_SCRIPT_VAR_5.htm");
  EXPECT_EQ(record.sourceFile1, L"C:\\proj\\main.zop");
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
  location.name = L"<VAR_TYPE>";
  location.type = L"INTEGER";
  location.secondType = L"STRING";
  location.secondName = L"y";
  EXPECT_NE(Report(msg::ERR_DECL_SCRIPT_MACRO_3, location).find("Type ::INTEGER of parameter <VAR_TYPE> within"),
            std::string::npos);
}

TEST_F(MessageReport, DataMessageCarriesBothPositions) {
  DataMessageLocation location;
  location.userTypeFile = L"/t/types.zdt";
  location.userTypeLineNumber = 3;
  location.userTypeLineText = L"  b::INTEGER";
  location.userTypePositionMark = L"   ^";
  location.userTypePosition = 4;
  location.inputName = L"/d/in.txt";
  location.inputLineNumber = 7;
  location.inputLineText = L"xyz";
  location.inputPosition = 1;
  location.elementLabel = L"a.b";
  location.categoryOrType = L"INTEGER";
  std::string text = Report(msg::ERR_PARSE_TYPE_ELEM_1, location);
  const std::string tail = "At line 7 near position 1 of Data in.txt\n\n  b::INTEGER\n   ^\n"
                           "Declared at line 3 near position 4 of type types\n\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_NE(text.find("a.b"), std::string::npos);

  MessageRecord record = RecordOf(msg::ERR_PARSE_TYPE_ELEM_1, location);
  EXPECT_EQ(record.sourceFile1, L"/d/in.txt");
  EXPECT_EQ(record.line1, 7);
  EXPECT_EQ(record.column1, 1);
  EXPECT_EQ(record.sourceFile2, L"/t/types.zdt");
  EXPECT_EQ(record.line2, 3);
  EXPECT_EQ(record.column2, 4);
}

TEST_F(MessageReport, ReasonMessages) {
  EXPECT_EQ(ReportReason(msg::ERR_EXEC_ENVIRON_FATAL_4, L""), "\nERROR: ERR_EXEC_ENVIRON_FATAL_4\nProcess canceled!!!\n\n");
  EXPECT_EQ(ReportReason(msg::ERR_EXEC_ENVIRON_FATAL_1, L"Internal error. "),
            "\nERROR: ERR_EXEC_ENVIRON_FATAL_1\nFatal error: Internal error. \n\n");
}

TEST_F(MessageReport, UnknownIdDumpsParameters) {
  MessageLocation location;
  location.name = L"n";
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
      CMessage message(c.id, location, L"FEATURE-X");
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
  location.fileName = L"a.zpt";
  std::string text = Report(msg::WARN_EXEC_SCRIPT_FILE_2, location);
  EXPECT_EQ(text.rfind("\nWARNING: WARN_EXEC_SCRIPT_FILE_2\n", 0), 0u);
  EXPECT_EQ(TheMessageState().WarningCount, 1);
  MessageRecord record = RecordOf(msg::WARN_EXEC_SCRIPT_FILE_2, location);
  EXPECT_EQ(record.kind, kRecordWarning);
  EXPECT_EQ(record.messageId, 0);
  EXPECT_EQ(record.messageSymbol, L"szMessageID");
  EXPECT_EQ(record.helpPage, L"szMessageHtmID");
  EXPECT_EQ(record.sourceFile1, szEmptySourceFile1);
  EXPECT_EQ(record.sourceFile2, szEmptySourceFile2);
}

TEST(MessageParameters, ResetAndHelpers) {
  InitMessageParameters();
  ResetMessageParameters();
  EXPECT_EQ(MessageParameterValue(ERRSTR_VAR_NAME), L"<VAR_NAME>");
  EXPECT_EQ(MessageParameterValue(ERRSTR_DOUBLEQUOTE), L"\"");
  EXPECT_EQ(kMessageParameterCount, 61);

  EXPECT_EQ(MakeColumnMark(5), L"    ^");
  for (int n : {1, 0, -3})
    EXPECT_EQ(MakeColumnMark(n), L"^");

  std::wstring out;
  for (const wchar_t* text : {L"ab!", L"ab!c"})
    EXPECT_EQ(FilterBangToken(7, text, out), 0);
  for (const wchar_t* text : {L"a!", L"!ab", L"ab"}) {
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
