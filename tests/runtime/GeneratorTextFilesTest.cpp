#include "foundation/TextFileRead.h"
#include "foundation/TextFileReporter.h"
#include "foundation/TextFileSettings.h"
#include "foundation/TextFileWrite.h"
#include "runtime/GeneratorMain.h"
#include "runtime/GeneratorTextFiles.h"
#include "runtime/RunState.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace zop {
namespace {

class FailureRecorder : public CTextFileReporter {
public:
  void CheckFileAccess(const std::u16string&, int) override {}
  void ReportFileFailure(TextFileFailure failure, const std::u16string&, int) override { failures.push_back(failure); }
  void OpenOutputFile(const std::u16string&, int) override {}
  std::vector<TextFileFailure> failures;
};

// zopGen's text files: an empty file is an error, whole files reach the run statistics,
// and a cancel request of the run stops the writers.
class GeneratorTextFiles : public testing::Test {
protected:
  void SetUp() override {
    saved_ = InstallTextFileSettings(TextFileSettings());
    savedHook_ = TheRunState().fileStatHook;
    TheRunState().fileStatHook = [this](AccessKind kind, const std::u16string& path) {
      stats.push_back({kind, path});
    };
    InstallGeneratorTextFileSettings();
  }
  void TearDown() override {
    SetCancelRequested(false);
    TheRunState().fileStatHook = savedHook_;
    InstallTextFileSettings(std::move(saved_));
  }

  test::TempDir dir;
  std::vector<std::pair<AccessKind, std::u16string>> stats;

private:
  TextFileSettings saved_;
  FileStatHook savedHook_;
};

TEST_F(GeneratorTextFiles, EmptyFileStatisticsAndCancel) {
  EXPECT_EQ(TheTextFileSettings().cancelLock, &MessageLock());
  test::WriteBytes(dir / "empty.txt", "");
  test::WriteBytes(dir / "in.txt", "x");
  FailureRecorder reporter;
  std::u16string text;
  int status = 0;
  EXPECT_FALSE(CTextFileRead(dir.utf16("empty.txt")).ReadAll(text, status, &reporter));
  EXPECT_EQ(reporter.failures, std::vector<TextFileFailure>{TextFileFailure::Empty});
  EXPECT_TRUE(CTextFileRead(dir.utf16("in.txt")).ReadAll(text, status, &reporter));
  bool switched = false;
  EXPECT_TRUE(CTextFileWrite(TextEncoding::Utf8, false, dir.utf16("out.txt")).WriteAll(u"one", switched, &reporter));
  EXPECT_EQ(stats, (std::vector<std::pair<AccessKind, std::u16string>>{{AccessKind::ReadFromFile, dir.utf16("in.txt")},
                                                                     {AccessKind::WriteToFile, dir.utf16("out.txt")}}));

  SetCancelRequested(true);
  EXPECT_FALSE(CTextFileWrite(TextEncoding::Utf8, false, dir.utf16("out.txt")).WriteAll(u"two", switched, &reporter));
  EXPECT_EQ(test::ReadBytes(dir / "out.txt"), "one");
  EXPECT_EQ(stats.size(), 2u);
  EXPECT_EQ(reporter.failures.size(), 1u);
}

} // namespace
} // namespace zop
