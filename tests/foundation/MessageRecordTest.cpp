#include "foundation/MessageRecord.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

// The wire form's lines up to the text's length line, and what follows it.
struct WireParts {
  std::vector<std::u16string> lines;
  std::u16string rest;
};

WireParts Split(const std::u16string& wire, std::size_t headerLines) {
  WireParts parts;
  std::size_t from = 0;
  while (parts.lines.size() < headerLines) {
    const std::size_t end = wire.find(u'\n', from);
    if (end == std::u16string::npos)
      break;
    parts.lines.push_back(wire.substr(from, end - from));
    from = end + 1;
  }
  parts.rest = wire.substr(from);
  return parts;
}

TEST(MessageRecord, EncodesEveryFieldOnItsLine) {
  MessageRecord record;
  record.kind = kRecordError;
  record.textColour = 0x0000FF;
  record.reserved = 0;
  record.messageId = -200111;
  record.messageSymbol = u"ERR_EXEC_COMMAND_ARG_11";
  record.helpPage = u"ZOP_Help_Fehlermeldung_ERR_EXEC_COMMAND_ARG_11.htm";
  record.sourceFile1 = u"/p/main.zop";
  record.line1 = 12;
  record.column1 = -1;
  record.line2 = 7; // kept although file 2 is not set
  record.column2 = 3;
  const std::u16string text = u"ERROR:\n\x00E4\xD83D\xDE00";

  std::u16string wire = u"left over";
  WriteMessageRecord(text.data(), text.size(), wire, record);

  const WireParts parts = Split(wire, 14);
  const std::vector<std::u16string> expected = {
      szMessageBegin, u"1", u"255", u"0", u"-200111", u"ERR_EXEC_COMMAND_ARG_11",
      u"ZOP_Help_Fehlermeldung_ERR_EXEC_COMMAND_ARG_11.htm", u"/p/main.zop", u"12", u"-1",
      szEmptySourceFile2, u"7", u"3", u"10"};
  EXPECT_EQ(parts.lines, expected);
  // The length counts UTF-16 units; the text keeps its line break.
  EXPECT_EQ(parts.rest, text + szMessageEnd + u"\n");
}

TEST(MessageRecord, EmptyFieldsTakeTheirPlaceholdersAndBreaksBecomeBlanks) {
  MessageRecord record;
  record.kind = kRecordPlainText;
  record.textColour = 0xFFFFFF;
  record.sourceFile2 = u"a\r\nb";
  std::u16string wire;
  WriteMessageRecord(u"", 0, wire, record);

  const WireParts parts = Split(wire, 14);
  ASSERT_EQ(parts.lines.size(), 14u);
  EXPECT_EQ(parts.lines[5], u"szMessageID");
  EXPECT_EQ(parts.lines[6], u"szMessageHtmID");
  EXPECT_EQ(parts.lines[7], szEmptySourceFile1);
  EXPECT_EQ(parts.lines[10], u"a  b");
  EXPECT_EQ(parts.lines[13], u"0");
  EXPECT_EQ(parts.rest, std::u16string(szMessageEnd) + u"\n");
}

} // namespace
} // namespace zop
