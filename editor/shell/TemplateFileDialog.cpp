#include "editor/shell/TemplateFileDialog.h"

#include "editor/shell/FilePrompt.h"
#include "editor/shell/LanguageTexts.h"
#include "editor/shell/PathUtilities.h"

namespace zop {

namespace {

constexpr int kOpenFileTitle = 61440;
constexpr int kAllFilesName = 61442;
constexpr std::size_t kFilterNameLine = 3;
constexpr std::size_t kFilterExtensionLine = 4;

std::vector<std::u16string> SplitAt(const std::u16string& text, char16_t separator) {
  std::vector<std::u16string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    fields.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
    if (end == std::u16string::npos)
      return fields;
    start = end + 1;
  }
}

std::u16string DocStringLine(const DocTemplate& docTemplate, std::size_t line) {
  const std::vector<std::u16string> lines = SplitAt(docTemplate.docString, u'\n');
  return line < lines.size() ? lines[line] : std::u16string();
}

// Builds a filter list as the dialogs offer it: a filter whose text is there already
// is not added again.
class FilterListBuilder {
public:
  // withDefault: the filter starts selected and its first pattern gives the suffix.
  void Add(const FileFilter& filter, bool withDefault = false) {
    const std::u16string text = FileFilterText(filter);
    std::size_t index = 0;
    while (index < list_.filters.size() && FileFilterText(list_.filters[index]) != text)
      ++index;
    if (index == list_.filters.size())
      list_.filters.push_back(filter);
    if (withDefault && !filter.patterns.empty()) {
      list_.selected = static_cast<int>(index);
      const std::u16string& pattern = filter.patterns.front();
      list_.defaultSuffix = pattern.size() > 2 ? pattern.substr(2) : std::u16string(); // "*.zdt" -> "zdt"
    }
  }
  void Add(const DocTemplate& docTemplate, bool withDefault = false) {
    if (const std::optional<FileFilter> filter = TemplateFilter(docTemplate))
      Add(*filter, withDefault);
  }
  TemplateFilterList Take() { return std::move(list_); }

private:
  TemplateFilterList list_;
};

std::vector<std::u16string> FilterTexts(const TemplateFilterList& list) {
  std::vector<std::u16string> texts;
  for (const FileFilter& filter : list.filters)
    texts.push_back(FileFilterText(filter));
  return texts;
}

bool IsAbsoluteFolder(const std::u16string& folder) {
  return (!folder.empty() && (folder.front() == u'/' || folder.front() == u'\\')) || IsDriveFormPath(folder);
}

} // namespace

std::u16string FileFilterText(const FileFilter& filter) {
  std::u16string text = filter.name + u" (";
  for (std::size_t i = 0; i < filter.patterns.size(); ++i)
    text += (i ? u" " : u"") + filter.patterns[i];
  return text + u")";
}

std::optional<FileFilter> TemplateFilter(const DocTemplate& docTemplate) {
  const std::u16string name = DocStringLine(docTemplate, kFilterNameLine);
  const std::u16string extension = DocStringLine(docTemplate, kFilterExtensionLine);
  if (name.empty() || extension.empty())
    return std::nullopt;
  FileFilter filter{name, {}};
  for (const std::u16string& field : SplitAt(extension, u';'))
    if (!field.empty())
      filter.patterns.push_back(u"*" + field);
  return filter;
}

int FindTemplateByExtension(const std::vector<DocTemplate>& templates, const std::u16string& extension) {
  for (std::size_t i = 0; i < templates.size(); ++i)
    if (DocStringLine(templates[i], kFilterExtensionLine) == extension)
      return static_cast<int>(i);
  return -1;
}

TemplateFilterList ChooseFilesFilters(const std::vector<DocTemplate>& templates, const std::u16string& extension,
                                      const DocTemplate* preferred, const FileFilter& allFiles) {
  FilterListBuilder list;
  int leading = -1;
  if (extension.empty()) {
    list.Add(allFiles);
  } else {
    leading = FindTemplateByExtension(templates, extension);
    if (leading >= 0)
      list.Add(templates[static_cast<std::size_t>(leading)]);
    else
      list.Add(FileFilter{extension.substr(1) + u" Files", {u"*" + extension}});
  }
  if (preferred) {
    list.Add(*preferred, true);
  } else {
    for (std::size_t i = 0; i < templates.size(); ++i)
      if (static_cast<int>(i) != leading)
        list.Add(templates[i]);
  }
  if (!extension.empty())
    list.Add(allFiles);
  return list.Take();
}

TemplateFilterList PromptFilters(const std::vector<DocTemplate>& templates, const DocTemplate* preferred,
                                 const FileFilter& allFiles) {
  FilterListBuilder list;
  if (preferred) {
    list.Add(*preferred, true);
  } else {
    for (std::size_t i = 0; i < templates.size(); ++i)
      list.Add(templates[i], i == 0);
  }
  list.Add(allFiles);
  return list.Take();
}

FileFilter AllFilesFilter(const CLanguageTexts& texts) { return {texts.String(kAllFilesName), {u"*"}}; }

std::u16string DialogStartFolder(const std::u16string& folder) {
  std::u16string start = folder.empty() ? u"." : folder;
  if (!IsAbsoluteFolder(start)) {
    std::u16string full;
    if (ResolveFullPath(full, start))
      start = full;
  }
  NormalizeToSlashes(start);
  return start;
}

TemplateFileChoice ChooseFilesWithTemplateFilters(FilePrompt& prompt, const CLanguageTexts& texts,
                                                  const std::vector<DocTemplate>& templates,
                                                  const TemplateFileRequest& request) {
  const TemplateFilterList list = ChooseFilesFilters(templates, request.extension, request.preferred, AllFilesFilter(texts));
  FileDialogRequest dialog;
  dialog.title = request.title.empty() ? texts.String(kOpenFileTitle) : request.title;
  dialog.folder = DialogStartFolder(request.folder);
  dialog.fileName = request.fileName;
  dialog.filters = FilterTexts(list);
  dialog.selectedFilter = list.selected;
  dialog.defaultSuffix = list.defaultSuffix;
  dialog.flags = request.flags | kOfnOverwritePrompt | kOfnHideReadOnly;
  const FileDialogAnswer answer = prompt.ChooseFile(dialog);
  TemplateFileChoice choice{answer.accepted, answer.path};
  if (answer.accepted && answer.filter >= 0 && answer.filter < static_cast<int>(list.filters.size())) {
    const std::vector<std::u16string>& patterns = list.filters[static_cast<std::size_t>(answer.filter)].patterns;
    // "*" is Linux's all files, as "*.*" is Windows'.
    if (!patterns.empty())
      AppendFilterExtension(choice.path, patterns.front() == u"*" ? u"*.*" : patterns.front());
  }
  return choice;
}

TemplateFileChoice PromptFileNameWithTemplates(FilePrompt& prompt, const CLanguageTexts& texts,
                                               const std::vector<DocTemplate>& templates,
                                               const TemplateFileRequest& request) {
  const TemplateFilterList list = PromptFilters(templates, request.preferred, AllFilesFilter(texts));
  FileDialogRequest dialog;
  dialog.title = texts.String(kOpenFileTitle);
  dialog.folder = DialogStartFolder(request.folder);
  dialog.fileName = request.fileName;
  dialog.filters = FilterTexts(list);
  dialog.selectedFilter = list.selected;
  dialog.defaultSuffix = list.defaultSuffix;
  dialog.flags = request.flags | kOfnOverwritePrompt | kOfnHideReadOnly;
  const FileDialogAnswer answer = prompt.ChooseFile(dialog);
  return {answer.accepted, answer.path};
}

} // namespace zop
