#include "editor/shell/EditorTextFileReporter.h"
#include "foundation/TextFileRead.h"
#include "foundation/TextFileWrite.h"
#include "tests/editor/shell/FileMessageRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zop {
namespace {

using Texts = std::vector<std::u16string>;

enum class Access { Read, Write };

// What zopEdit's documents do: read or write a whole file with the reporter the quiet
// flag picks.
bool ReadOrWrite(Access access, const std::u16string& path, bool quiet, CEditorTextFileReporter& reporter) {
  if (access == Access::Read) {
    CTextFileRead reader(path);
    std::u16string text;
    int status = 0;
    return reader.ReadAll(text, status, PickTextFileReporter(reporter, quiet));
  }
  CTextFileWrite writer(TextEncoding::Utf8, false, path);
  bool switched = false;
  return writer.WriteAll(u"text", switched, PickTextFileReporter(reporter, quiet));
}

TEST(EditorTextFileReporterTest, ShowsOneBoxUnlessQuiet) {
  test::TempDir dir;
  test::WriteBytes(dir / "empty.txt", "");
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    const char* name;
    Access access;
    std::string file;
    bool succeeds;
    std::u16string shown; // "" when nothing is shown
  };
  const Case cases[] = {
      {"a missing file", Access::Read, "missing.txt", false, u"Die Datei %1 existiert nicht."},
      {"a folder", Access::Read, "folder", false,
       u"Die Datei %1 kann nicht ge\u00f6ffnet werden.\nEventuell ist diese Datei von einer anderen "
       u"Applikation ge\u00f6ffnet und deshalb blockiert."},
      {"an empty file", Access::Read, "empty.txt", true, u""},
      {"into a missing folder", Access::Write, "nowhere/out.txt", false, u"Die Datei %1 kann nicht erstellt werden."},
      {"onto a folder", Access::Write, "folder", false, u"Die Datei %1 kann nicht erstellt werden."},
  };
  for (const Case& c : cases) {
    for (const bool quiet : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (quiet ? ", quiet" : ""));
      test::FileMessageRecorder sink;
      CEditorTextFileReporter reporter({sink, CLanguageTexts::BuiltIn()});
      const std::u16string path = dir.utf16(c.file);
      EXPECT_EQ(ReadOrWrite(c.access, path, quiet, reporter), c.succeeds);
      std::u16string shown = c.shown;
      if (!shown.empty())
        shown.replace(shown.find(u"%1"), 2, path);
      EXPECT_EQ(sink.texts, quiet || shown.empty() ? Texts{} : Texts{shown});
    }
  }
}

TEST(EditorTextFileReporterTest, NamesFailuresWhileReadingOrWriting) {
  test::FileMessageRecorder sink;
  CEditorTextFileReporter reporter({sink, CLanguageTexts::BuiltIn()});
  reporter.ReportFileFailure(TextFileFailure::Unreadable, u"/a/in.txt", 5);
  reporter.ReportFileFailure(TextFileFailure::WriteFailed, u"/a/out.txt", 28);
  EXPECT_EQ(sink.texts, (Texts{u"Die Datei /a/in.txt kann nicht gelesen werden.",
                               u"Die Datei /a/out.txt kann nicht erstellt werden."}));
}

} // namespace
} // namespace zop
