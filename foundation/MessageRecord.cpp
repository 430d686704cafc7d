#include "foundation/MessageRecord.h"

#include "foundation/Text16.h"

namespace zop {
namespace {

// A field line: the placeholder when empty, line breaks turned into blanks.
void AppendField(std::u16string& wire, const std::u16string& value, const char16_t* placeholder) {
  if (value.empty()) {
    wire += placeholder;
  } else {
    const std::size_t start = wire.size();
    wire += value;
    for (std::size_t i = start; i < wire.size(); ++i)
      if (wire[i] == u'\r' || wire[i] == u'\n')
        wire[i] = u' ';
  }
  wire += u'\n';
}

void AppendNumber(std::u16string& wire, long long value) {
  wire += ToText(value);
  wire += u'\n';
}

} // namespace

void WriteMessageRecord(const char16_t* text, std::size_t length, std::u16string& wire, const MessageRecord& record) {
  wire.clear();
  wire.reserve(length + 400);
  wire += szMessageBegin;
  wire += u'\n';
  AppendNumber(wire, record.kind);
  AppendNumber(wire, record.textColour);
  AppendNumber(wire, record.reserved);
  AppendNumber(wire, record.messageId);
  AppendField(wire, record.messageSymbol, u"szMessageID");
  AppendField(wire, record.helpPage, u"szMessageHtmID");
  AppendField(wire, record.sourceFile1, szEmptySourceFile1);
  AppendNumber(wire, record.line1);
  AppendNumber(wire, record.column1);
  AppendField(wire, record.sourceFile2, szEmptySourceFile2);
  AppendNumber(wire, record.line2);
  AppendNumber(wire, record.column2);
  AppendNumber(wire, static_cast<long long>(length));
  wire.append(text, length);
  wire += szMessageEnd;
  wire += u'\n';
}

} // namespace zop
