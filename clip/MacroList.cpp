/*
 * Reads the list text by cutting it twice with the same tokenizer, first into lines and then at
 * the quotes. SplitQuotedFields numbers every line including the heading, and ParseMacroList then
 * drops the heading and closes the gap in the numbers.
 */
#include "clip/MacroList.h"

namespace zop::clip {

namespace {

// The pieces of text between runs of any of the separators, as wcstok gives them.
std::vector<std::u16string> Tokens(const std::u16string& text, const std::u16string& separators) {
  std::vector<std::u16string> tokens;
  std::size_t at = text.find_first_not_of(separators);
  while (at != std::u16string::npos) {
    const std::size_t end = text.find_first_of(separators, at);
    tokens.push_back(text.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at));
    // Skipping the whole run of separators means empty pieces are never stored, so an empty quoted
    // value shifts the later fields forward.
    at = end == std::u16string::npos ? end : text.find_first_not_of(separators, end);
  }
  return tokens;
}

// For the line "Name" "dir\x" in quotes the fields are Name, a blank, dir\x.
constexpr std::size_t kNameField = 0;
constexpr std::size_t kPathField = 2; // field 1 is what stands between the two quoted values

} // namespace

std::vector<std::u16string> SplitAtQuotes(const std::u16string& line) { return Tokens(line, u"\""); }

std::vector<MacroRecord> SplitQuotedFields(const std::u16string& text) {
  std::vector<MacroRecord> records;
  for (const std::u16string& line : Tokens(text, u"\r\n")) {
    const std::vector<std::u16string> fields = SplitAtQuotes(line);
    MacroRecord record;
    record.commandId = kFirstMacroCommand + static_cast<int>(records.size());
    // A line with too few fields still makes a record, with the missing texts empty.
    if (fields.size() > kNameField)
      record.name = fields[kNameField];
    if (fields.size() > kPathField)
      record.macroPath = fields[kPathField];
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<MacroRecord> ParseMacroList(const std::u16string& text) {
  std::vector<MacroRecord> records = SplitQuotedFields(text);
  if (!records.empty())
    records.erase(records.begin()); // the heading
  for (MacroRecord& record : records) {
    // The heading used up 33801, so the first macro came out as 33802 and moves back to 33801.
    --record.commandId;
    record.paletteSlot = kNoPaletteSlot;
  }
  return records;
}

} // namespace zop::clip
