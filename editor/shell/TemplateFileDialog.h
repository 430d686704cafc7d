// The application's two file dialogs whose filters come from the registered document
// templates: adding files to the project, and naming a project to create or open.
#pragma once

#include "editor/shell/DocTemplate.h"

#include <optional>
#include <string>
#include <vector>

namespace zop {

class CLanguageTexts;
class FilePrompt;

// One filter of a file dialog: "TYPE Files" with "*.zdt".
struct FileFilter {
  std::u16string name;
  std::vector<std::u16string> patterns;
  bool operator==(const FileFilter&) const = default;
};

// The QFileDialog text: "TYPE Files (*.zdt)", patterns separated by blanks.
std::u16string FileFilterText(const FileFilter& filter);

// A template's filter: its filter name (line 3 of the document string) with one pattern
// "*" + extension for each extension of its ";"-list (line 4); none unless both are there.
std::optional<FileFilter> TemplateFilter(const DocTemplate& docTemplate);

// The position of the first template whose filter extension is extension, case counting;
// -1 for none.
int FindTemplateByExtension(const std::vector<DocTemplate>& templates, const std::u16string& extension);

struct TemplateFilterList {
  std::vector<FileFilter> filters; // each text once
  int selected = 0;                // the filter the dialog starts with
  std::u16string defaultSuffix;    // without its dot; "" for none
};

// The filters of the add-files dialog: all files first when extension is "", else the
// extension's template (or "log Files" with "*.log" for ".log" without one); then
// preferred's filter, which starts selected and gives the default suffix, or every other
// template's; all files last when extension is not "".
TemplateFilterList ChooseFilesFilters(const std::vector<DocTemplate>& templates, const std::u16string& extension,
                                      const DocTemplate* preferred, const FileFilter& allFiles);

// The filters of the project dialog: preferred's, or every template's, the first of them
// giving the default suffix; then all files.
TemplateFilterList PromptFilters(const std::vector<DocTemplate>& templates, const DocTemplate* preferred,
                                 const FileFilter& allFiles);

// All files: string 61442 with "*".
FileFilter AllFilesFilter(const CLanguageTexts& texts);

// The folder a dialog starts in: made absolute when relative ("" and "." the current
// folder; kept as given when that fails), '/' form, doubled separators single.
std::u16string DialogStartFolder(const std::u16string& folder);

struct TemplateFileRequest {
  std::u16string fileName;              // proposed
  int flags = 0;                        // kOfn... added to the dialog's
  std::u16string extension;             // picks the leading filter; add-files dialog only
  const DocTemplate* preferred = nullptr;
  std::u16string folder;                // where the dialog starts
  std::u16string title;                 // "" for string 61440; add-files dialog only
};

struct TemplateFileChoice {
  bool accepted = false;
  std::u16string path; // the dialog's path, also when cancelled
};

// The add-files dialog. On OK the selected filter's pattern is appended to the path
// unless the path has that extension already (AppendFilterExtension).
TemplateFileChoice ChooseFilesWithTemplateFilters(FilePrompt& prompt, const CLanguageTexts& texts,
                                                  const std::vector<DocTemplate>& templates,
                                                  const TemplateFileRequest& request);

// The project dialog, titled with string 61440; the path as chosen.
TemplateFileChoice PromptFileNameWithTemplates(FilePrompt& prompt, const CLanguageTexts& texts,
                                               const std::vector<DocTemplate>& templates,
                                               const TemplateFileRequest& request);

} // namespace zop
