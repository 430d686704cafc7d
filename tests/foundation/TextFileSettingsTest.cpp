#include "foundation/TextFileRead.h"
#include "foundation/TextFileSettings.h"
#include "foundation/TextFileWrite.h"
#include "tests/foundation/RecordingReporter.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace zop {
namespace {

using test::RecordingReporter;
using test::ReporterCall;

// A program that installs nothing (the editor, the clip palette) reads an empty file as
// "", names a file it cannot write by the display path and has no statistics and no cancel.
TEST(TextFileSettings, NothingInstalledIsTheEditorsWay) {
  const TextFileSettings& settings = TheTextFileSettings();
  EXPECT_EQ(settings.policy, TextFilePolicy::Editor);
  EXPECT_FALSE(settings.fileStat);
  EXPECT_FALSE(settings.CancelRequested());

  test::TempDir dir;
  test::WriteBytes(dir / "empty.txt", "");
  RecordingReporter reporter;
  std::u16string text = u"junk";
  int status = 7;
  EXPECT_TRUE(CTextFileRead(dir.utf16("empty.txt")).ReadAll(text, status, &reporter));
  EXPECT_EQ(text, u"");
  EXPECT_EQ(status, 0);
  bool switched;
  EXPECT_FALSE(CTextFileWrite(TextEncoding::Utf8, false, u"/dev/full").WriteAll(u"x", switched, &reporter, u"shown.txt"));
  EXPECT_EQ(reporter.calls, (std::vector<ReporterCall>{
                                {"ReportFileFailure", static_cast<int>(TextFileFailure::WriteFailed), u"shown.txt", ENOSPC}}));
}

} // namespace
} // namespace zop
