/*
 * Turns the text of the palette configuration into a list of macro paths and back, and reads and
 * writes it as a file. A position in the list is a button's position, so both directions keep the
 * order and the places of free entries. Parsed text is neither cut nor padded to twelve entries.
 */
#include "clip/PaletteConfig.h"

#include "clip/ClipPaths.h"
#include "clip/MacroList.h"
#include "foundation/TextFileRead.h"
#include "foundation/TextFileWrite.h"
#include "platform/FileSystem.h"

namespace zop::clip {

std::vector<std::u16string> ParsePaletteConfig(const std::u16string& text) {
  std::vector<std::u16string> entries;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find(u'\n', at);
    if (end == std::u16string::npos)
      end = text.size();
    std::u16string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == u'\r')
      line.pop_back();
    if (!line.empty()) {
      // A line without a field still adds an entry; skipping it would move the paths after it one
      // button forward.
      const std::vector<std::u16string> fields = SplitAtQuotes(line);
      entries.push_back(fields.empty() ? std::u16string() : fields.front());
    }
    // Past the LF; after the last line this is size + 1, which ends the loop.
    at = end + 1;
  }
  return entries;
}

PaletteConfigRead ReadPaletteConfig(const std::u16string& path) {
  const std::u16string filePath = FileCallPath(path);
  if (!StatPath(filePath).exists)
    return {true, std::vector<std::u16string>(kPaletteButtons)};
  std::u16string text;
  int status = 0;
  CTextFileRead reader(filePath);
  if (!reader.ReadAll(text, status, nullptr))
    return {false, {}};
  if (text.empty())
    return {true, std::vector<std::u16string>(kPaletteButtons)};
  return {true, ParsePaletteConfig(text)};
}

std::u16string FormatPaletteConfig(const std::vector<std::u16string>& entries) {
  std::u16string text;
  for (const std::u16string& entry : entries)
    text += u"\"" + entry + u"\"\n";
  return text;
}

bool WritePaletteConfig(const std::u16string& path, const std::vector<std::u16string>& entries) {
  bool switchedToUtf8 = false;
  CTextFileWrite writer(TextEncoding::Ansi, false, FileCallPath(path));
  return writer.WriteAll(FormatPaletteConfig(entries), switchedToUtf8, nullptr);
}

} // namespace zop::clip
