#include "editor/shell/MenuText.h"

#include "editor/shell/FileChecks.h"
#include "foundation/TextFileRead.h"

namespace zop {

namespace {

// The fields between runs of '"', empty ones left out.
std::vector<std::u16string_view> CutAtQuotes(std::u16string_view line) {
  std::vector<std::u16string_view> fields;
  std::size_t start = 0;
  while (start < line.size()) {
    const std::size_t quote = line.find(u'"', start);
    const std::size_t end = quote == std::u16string_view::npos ? line.size() : quote;
    if (end > start)
      fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

std::u16string WithoutCarriageReturn(const std::u16string& label) {
  if (!label.empty() && label.back() == u'\r')
    return label.substr(0, label.size() - 1);
  return label;
}

} // namespace

MenuTextEntries ParseMenuText(std::u16string_view text, int baseId) {
  MenuTextEntries entries;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t feed = text.find(u'\n', start);
    const std::size_t end = feed == std::u16string_view::npos ? text.size() : feed;
    if (end > start) {
      std::u16string line(text.substr(start, end - start));
      // A heading is told by the carriage return of its empty path, which a bare-LF
      // file or a last line without an end lacks.
      if (line.back() != u'\r')
        line += u'\r';
      const std::vector<std::u16string_view> fields = CutAtQuotes(line);
      MENUTEXTENTRY entry;
      entry.id = baseId + static_cast<int>(entries.size());
      if (!fields.empty())
        entry.label = fields[0];
      if (fields.size() > 2)
        entry.path = fields[2];
      entries.push_back(std::move(entry));
    }
    start = end + 1;
  }
  return entries;
}

std::vector<MenuTextItem> LayoutMenuText(const MenuTextEntries& entries, int baseId, MenuTextForm form) {
  std::vector<MenuTextItem> items;
  if (form == MenuTextForm::Flat) {
    for (const MENUTEXTENTRY& entry : entries)
      items.push_back({entry.id, WithoutCarriageReturn(entry.label), {}});
    return items;
  }
  int nextId = baseId + 1;
  bool inPopup = false;
  for (const MENUTEXTENTRY& entry : entries) {
    if (entry.label == u"\r")
      continue;
    if (entry.path == u"\r") {
      ++nextId;
      items.push_back({0, WithoutCarriageReturn(entry.label), {}});
      inPopup = true;
    } else if (inPopup) {
      items.back().items.push_back({nextId++, WithoutCarriageReturn(entry.label), {}});
    }
  }
  return items;
}

const MENUTEXTENTRY* FindMenuTextEntry(const MenuTextEntries& entries, int baseId, int commandId) {
  const long long index = static_cast<long long>(commandId) - (static_cast<long long>(baseId) + 1);
  if (index < 0 || index >= static_cast<long long>(entries.size()))
    return nullptr;
  return &entries[static_cast<std::size_t>(index)];
}

std::u16string MenuTextFilePath(const std::u16string& programFolder, const MenuTextFile& file) {
  std::u16string path = programFolder;
  if (!path.empty() && path.back() != u'/' && path.back() != u'\\')
    path += u'/';
  path += file.folder;
  path += u'/';
  path += file.fileName;
  return path;
}

MenuTextRead ReadMenuTextFile(const std::u16string& programFolder, const MenuTextFile& file,
                              CTextFileReporter* reporter) {
  const std::u16string path = MenuTextFilePath(programFolder, file);
  if (!FileExists(path))
    return {};
  std::u16string text;
  int status = 0;
  CTextFileRead reader(path);
  if (!reader.ReadAll(text, status, reporter))
    return {};
  MenuTextRead read{true, ParseMenuText(text, file.baseId)};
  if (file.skipFirstLine && !read.entries.empty())
    read.entries.erase(read.entries.begin());
  return read;
}

} // namespace zop
