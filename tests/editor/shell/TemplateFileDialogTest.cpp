#include "editor/shell/FilePrompt.h"
#include "editor/shell/LanguageTexts.h"
#include "editor/shell/TemplateFileDialog.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace zop {
namespace {

using Texts = std::vector<std::u16string>;

// Some of the program's templates, from the built-in table: project, TYPE, INPUT and
// OUTPUT (both "TXT Files"), the folder view (no filter) and MAIN.
std::vector<DocTemplate> Templates() {
  std::vector<DocTemplate> templates;
  for (int id : {117, 119, 123, 124, 118, 122})
    templates.push_back({id, CLanguageTexts::BuiltIn().String(id), true});
  return templates;
}

Texts FilterTexts(const TemplateFilterList& list) {
  Texts texts;
  for (const FileFilter& filter : list.filters)
    texts.push_back(FileFilterText(filter));
  return texts;
}

const FileFilter kAllFiles{u"All Files", {u"*"}};

TEST(TemplateFileDialog, FiltersLeadWithTheExtensionsFilter) {
  const std::vector<DocTemplate> templates = Templates();
  const DocTemplate* type = &templates[1];
  const DocTemplate* main = &templates[5];
  struct Case {
    std::u16string extension;
    const DocTemplate* preferred;
    Texts filters;
    int selected;
    std::u16string suffix;
  } cases[] = {
      {u"", nullptr,
       {u"All Files (*)", u"zopEdit Files (*.zopEdit)", u"TYPE Files (*.zdt)", u"TXT Files (*.txt)", u"MAIN Files (*.zop)"},
       0, u""},
      {u".txt", nullptr,
       {u"TXT Files (*.txt)", u"zopEdit Files (*.zopEdit)", u"TYPE Files (*.zdt)", u"MAIN Files (*.zop)", u"All Files (*)"},
       0, u""},
      {u".log", nullptr,
       {u"log Files (*.log)", u"zopEdit Files (*.zopEdit)", u"TYPE Files (*.zdt)", u"TXT Files (*.txt)",
        u"MAIN Files (*.zop)", u"All Files (*)"},
       0, u""},
      {u".ZDT", type, {u"ZDT Files (*.ZDT)", u"TYPE Files (*.zdt)", u"All Files (*)"}, 1, u"zdt"}, // case counts
      {u".zdt", type, {u"TYPE Files (*.zdt)", u"All Files (*)"}, 0, u"zdt"},
      {u"", main, {u"All Files (*)", u"MAIN Files (*.zop)"}, 1, u"zop"},
  };
  for (const Case& c : cases) {
    const TemplateFilterList list = ChooseFilesFilters(templates, c.extension, c.preferred, kAllFiles);
    EXPECT_EQ(FilterTexts(list), c.filters) << c.extension;
    EXPECT_EQ(list.selected, c.selected) << c.extension;
    EXPECT_EQ(list.defaultSuffix, c.suffix) << c.extension;
  }

  const TemplateFilterList project = PromptFilters(templates, &templates[0], kAllFiles);
  EXPECT_EQ(FilterTexts(project), (Texts{u"zopEdit Files (*.zopEdit)", u"All Files (*)"}));
  EXPECT_EQ(project.defaultSuffix, u"zopEdit");
  const TemplateFilterList every = PromptFilters(templates, nullptr, kAllFiles);
  EXPECT_EQ(FilterTexts(every).size(), 5u);
  EXPECT_EQ(every.selected, 0);
  EXPECT_EQ(every.defaultSuffix, u"zopEdit");
  EXPECT_EQ(FindTemplateByExtension(templates, u".txt"), 2);
  EXPECT_EQ(FindTemplateByExtension(templates, u".TXT"), -1);
}

TEST(TemplateFileDialog, AFilterOfSeveralExtensionsHasAPatternForEach) {
  const DocTemplate docTemplate{1, u"\nX - \nX File\nX Files\n.a;.b\nX.Document\nX Document", true};
  EXPECT_EQ(TemplateFilter(docTemplate), (FileFilter{u"X Files", {u"*.a", u"*.b"}}));
  EXPECT_EQ(FileFilterText(*TemplateFilter(docTemplate)), u"X Files (*.a *.b)");
  EXPECT_FALSE(TemplateFilter({2, u"\nX - \nX File\n\n.a", true}));
  EXPECT_FALSE(TemplateFilter({3, u"", true}));
}

// Answers each dialog as scripted and keeps the request.
class ScriptedDialog final : public FilePrompt {
public:
  std::u16string ChooseExistingFile(const std::u16string&) override { return u""; }
  FileDialogAnswer ChooseFile(const FileDialogRequest& request) override {
    requests.push_back(request);
    FileDialogAnswer given = answer;
    if (given.filter < 0) // the filter whose text is answerFilter
      for (std::size_t i = 0; i < request.filters.size(); ++i)
        if (request.filters[i] == answerFilter)
          given.filter = static_cast<int>(i);
    return given;
  }
  FileDialogAnswer answer;
  std::u16string answerFilter;
  std::vector<FileDialogRequest> requests;
};

TEST(TemplateFileDialog, TheChosenPathGetsTheSelectedFiltersExtension) {
  const std::vector<DocTemplate> templates = Templates();
  const CLanguageTexts& texts = CLanguageTexts::BuiltIn();
  struct Case {
    std::u16string chosen, filter;
    bool accepted;
    std::u16string expected;
  } cases[] = {
      {u"/t/a.ZOP", u"MAIN Files (*.zop)", true, u"/t/a.ZOP.zop"},
      {u"/t/a.zop", u"MAIN Files (*.zop)", true, u"/t/a.zop"},
      {u"/t/a", u"TYPE Files (*.zdt)", true, u"/t/a.zdt"},
      {u"/t/a.ZOP", u"Alle Dateien (*)", true, u"/t/a.ZOP"},
      {u"/t/proposed", u"MAIN Files (*.zop)", false, u"/t/proposed"},
  };
  for (const Case& c : cases) {
    ScriptedDialog dialog;
    dialog.answer = {c.accepted, c.chosen, -1};
    dialog.answerFilter = c.filter;
    TemplateFileRequest request;
    request.fileName = u"proposed";
    request.folder = u"/a//b/";
    const TemplateFileChoice choice = ChooseFilesWithTemplateFilters(dialog, texts, templates, request);
    EXPECT_EQ(choice.accepted, c.accepted) << c.chosen;
    EXPECT_EQ(choice.path, c.expected) << c.chosen << " under " << c.filter;
    ASSERT_EQ(dialog.requests.size(), 1u);
    const FileDialogRequest& asked = dialog.requests[0];
    EXPECT_EQ(asked.title, u"Öffnen");
    EXPECT_EQ(asked.folder, u"/a/b/");
    EXPECT_EQ(asked.fileName, u"proposed");
    EXPECT_EQ(asked.filters.front(), u"Alle Dateien (*)");
    EXPECT_EQ(asked.flags, kOfnOverwritePrompt | kOfnHideReadOnly);
  }
}

TEST(TemplateFileDialog, TheProjectDialogOffersTheProjectFilterAndKeepsThePath) {
  const std::vector<DocTemplate> templates = Templates();
  ScriptedDialog dialog;
  dialog.answer = {true, u"/w/demo", 0};
  TemplateFileRequest request;
  request.flags = kOfnFileMustExist;
  request.preferred = &templates[0];
  request.folder = u"sub";
  request.title = u"ignored";
  const TemplateFileChoice choice = PromptFileNameWithTemplates(dialog, CLanguageTexts::BuiltIn(), templates, request);
  EXPECT_TRUE(choice.accepted);
  EXPECT_EQ(choice.path, u"/w/demo"); // the default suffix is the dialog's business
  const FileDialogRequest& asked = dialog.requests.at(0);
  EXPECT_EQ(asked.filters, (Texts{u"zopEdit Files (*.zopEdit)", u"Alle Dateien (*)"}));
  EXPECT_EQ(asked.defaultSuffix, u"zopEdit");
  EXPECT_EQ(asked.title, u"Öffnen");
  EXPECT_EQ(asked.flags, kOfnFileMustExist | kOfnOverwritePrompt | kOfnHideReadOnly);
  EXPECT_EQ(asked.folder, (QDir::currentPath() + QStringLiteral("/sub")).toStdU16String());
}

TEST(TemplateFileDialog, TheStartFolderIsAbsoluteWithSingleSeparators) {
  const std::u16string current = QDir::currentPath().toStdU16String();
  EXPECT_EQ(DialogStartFolder(u""), current);
  EXPECT_EQ(DialogStartFolder(u"."), current);
  EXPECT_EQ(DialogStartFolder(u"a//b"), current + u"/a/b");
  EXPECT_EQ(DialogStartFolder(u"C:/a//b"), u"C:/a/b");
  EXPECT_EQ(DialogStartFolder(u"/x\\\\y"), u"/x/y");
}

// Runs act on the file dialog once it is up (within a generous limit) and gives what
// the Qt prompt answered.
FileDialogAnswer AnswerQtDialog(const FileDialogRequest& request, std::function<void(QFileDialog&)> act) {
  bool seen = false;
  QTimer poll;
  const QDeadlineTimer deadline(30000);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      poll.stop();
      seen = true;
      act(*dialog);
    } else if (deadline.hasExpired()) {
      poll.stop(); // never hang: whatever dialog there is goes
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget))
          dialog->reject();
    }
  });
  poll.start(10);
  QtFilePrompt prompt;
  const FileDialogAnswer answer = prompt.ChooseFile(request);
  EXPECT_TRUE(seen);
  return answer;
}

TEST(TemplateFileDialog, TheQtDialogStartsAsAskedAndGivesThePathAndFilter) {
  test::TempDir temp;
  FileDialogRequest request;
  request.title = u"Öffnen";
  request.folder = temp.utf16();
  request.fileName = u"proposed";
  request.filters = {u"TYPE Files (*.zdt)", u"MAIN Files (*.zop)", u"Alle Dateien (*)"};
  request.selectedFilter = 1;
  request.defaultSuffix = u"zop";
  const FileDialogAnswer chosen = AnswerQtDialog(request, [&](QFileDialog& dialog) {
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Öffnen"));
    EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdU16String(temp.utf16()));
    EXPECT_EQ(dialog.nameFilters().size(), 3);
    EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("MAIN Files (*.zop)"));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    dialog.selectFile(QStringLiteral("new"));
    static_cast<QDialog&>(dialog).accept(); // QFileDialog::accept, which adds the suffix
  });
  EXPECT_TRUE(chosen.accepted);
  EXPECT_EQ(chosen.path, temp.utf16("new.zop"));
  EXPECT_EQ(chosen.filter, 1);

  request.flags = kOfnFileMustExist;
  const FileDialogAnswer cancelled = AnswerQtDialog(request, [](QFileDialog& dialog) {
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    dialog.reject();
  });
  EXPECT_FALSE(cancelled.accepted);
  EXPECT_EQ(cancelled.path, u"proposed");

  request.mode = FileDialogMode::Save;
  request.flags = kOfnOverwritePrompt;
  AnswerQtDialog(request, [](QFileDialog& dialog) {
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    dialog.reject();
  });
}

} // namespace
} // namespace zop
