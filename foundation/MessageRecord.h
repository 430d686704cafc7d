// The message record: one text of zopGen as the editor receives it, and its wire form.
// zopGen writes the records; zopEdit reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zop {

enum MessageRecordKind : int {
  kRecordInputPrompt = 0,
  kRecordError = 1,
  kRecordWarning = 2,
  kRecordPlainText = 3,
  kRecordProgressStart = 4,
  kRecordProgressEnd = 5,
};

// One text of zopGen as the editor receives it.
struct MessageRecord {
  std::int32_t kind = 0;
  std::uint32_t textColour = 0; // RGB 0x00BBGGRR
  std::int32_t reserved = 0;
  std::int32_t messageId = 0;
  std::u16string messageSymbol;
  std::u16string helpPage;
  std::u16string sourceFile1;
  std::int32_t line1 = 0;
  std::int32_t column1 = 0;
  std::u16string sourceFile2;
  std::int32_t line2 = 0;
  std::int32_t column2 = 0;
};

// Record markers, shared with the editor's reader.
inline constexpr char16_t szMessageBegin[] = u"{32E9F395-0C38-4D07-BEC8-A83188D521E5}";
inline constexpr char16_t szMessageEnd[] = u"{1203C036-2A94-4AC5-9C46-341ABF1D3904}";
inline constexpr char16_t szEmptySourceFile1[] = u"{06EE4B38-6246-4278-9FEF-EEE09BAF4AEE}";
inline constexpr char16_t szEmptySourceFile2[] = u"{5CF7C67C-FA04-4BCF-BB2F-883E80379108}";

// The wire form of a record carrying the text (replaces the content of wire): the begin
// marker, one field a line (numbers in decimal; an empty text field holds its
// placeholder, line breaks inside a field become blanks), the text's length in units, the
// text itself and the end marker. Lines end in LF; the output encoding makes them CR LF.
void WriteMessageRecord(const char16_t* text, std::size_t length, std::u16string& wire, const MessageRecord& record);

} // namespace zop
