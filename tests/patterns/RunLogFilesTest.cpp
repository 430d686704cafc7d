/*
 * Exercises the run's log, statistics, copy and keep-old helpers on real files in a temporary
 * directory, and compares the bytes on disk, the console text and the message ids. The log and
 * statistics tests go through the open handles in TheRunFileState(), which lives outside the
 * fixture. A test that opens one of them therefore closes it with CloseFiles() before reading the
 * file back, and the fixture's destructor closes whatever is still open. The last test needs no
 * files and formats a fixed time.
 */
#include "foundation/Text16.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "patterns/RunLogFiles.h"
#include "runtime/MessageIds.h"
#include "runtime/RunFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace zop {
namespace {

class RunLogFiles : public test::MessageFixture {
protected:
  RunLogFiles() { schema.SetEntityKind(EntityKind::MainScript); }
  // A test that stops at a failed ASSERT can leave a handle open in the shared state. Closing here
  // keeps it out of the next test, and happens before the member dir is destroyed.
  ~RunLogFiles() override { CloseFiles(); }

  // Closes both files as they stand, without their closing lines.
  static void CloseFiles() {
    RunFileState& files = TheRunFileState();
    // The loop runs over the addresses of the handles, so that setting one to null changes the
    // shared state and not a copy.
    for (std::FILE** file : {&files.logFile, &files.statFile})
      if (*file) {
        // The close also flushes what stdio still buffers. The null that follows makes a second
        // call harmless, as when the destructor runs after a test's own CloseFiles().
        std::fclose(*file);
        *file = nullptr;
      }
  }

  test::TempDir dir;
  CRunningBody schema;
};

// Covers the whole rest of a fresh header: the time in the form FormatRunTime gives, then the line
// end and one empty line, both as CR LF.
const std::regex kCreatedLine("Created: (Sun|Mon|Tue|Wed|Thu|Fri|Sat) [A-Z][a-z]{2} [0-3][0-9] "
                              "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}\r\n\r\n");

TEST_F(RunLogFiles, LogStartsWithItsHeaderAndKeepsThePreviousRunsFile) {
  const std::string log = dir / "m.zop.log.txt";
  const std::string header = "LogFile " + log + ". \r\n";
  std::string previous;
  // Three runs cover three states: nothing to keep, a first kept file, and a kept file that must
  // itself be replaced.
  for (int run = 1; run <= 3; ++run) {
    ASSERT_TRUE(OpenRunLogFile(schema, dir.utf16("m.zop.log.txt"))) << run;
    EXPECT_EQ(TheRunFileState().LogLineCount, 0);
    WriteLogLine(u"run " + ToText(run) + u"\n");
    // The file must be closed before it is read, or buffered text could be missing from it.
    CloseFiles();
    EXPECT_EQ(Output(), "LogFile " + log + " Created Successful. \n") << run;

    const std::string text = test::ReadBytes(log);
    ASSERT_EQ(text.substr(0, header.size()), header) << run;
    const std::string rest = text.substr(header.size());
    // The line was written with a bare \n and is expected on disk with \r\n.
    const std::string runLine = "run " + std::to_string(run) + "\r\n";
    // Guards the subtractions below: with "run 1\r\n" of 7 bytes, a shorter rest would make the
    // unsigned length wrap around.
    ASSERT_GT(rest.size(), runLine.size());
    EXPECT_TRUE(std::regex_match(rest.substr(0, rest.size() - runLine.size()), kCreatedLine)) << rest;
    EXPECT_EQ(rest.substr(rest.size() - runLine.size()), runLine);

    if (run == 1)
      EXPECT_FALSE(std::filesystem::exists(dir / "m.zop.log_old.txt"));
    else
      EXPECT_EQ(test::ReadBytes(dir / "m.zop.log_old.txt"), previous) << run;
    // The next run expects its kept file to equal this text, header and run line included.
    previous = text;
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(RunLogFiles, StatisticsFileHasItsOwnLabelAndIsNotAnnounced) {
  ASSERT_TRUE(OpenRunStatFile(schema, dir.utf16("m.zop.stat.txt")));
  EXPECT_EQ(TheRunFileState().StatLineCount, 0);
  CloseFiles();
  const std::string text = test::ReadBytes(dir / "m.zop.stat.txt");
  const std::string header = "StatFile " + (dir / "m.zop.stat.txt") + ". \r\n";
  ASSERT_EQ(text.substr(0, header.size()), header);
  EXPECT_TRUE(std::regex_match(text.substr(header.size()), kCreatedLine)) << text;
  // Opening the log prints a "Created Successful" line; opening the statistics file prints
  // nothing.
  EXPECT_EQ(Output(), "");
}

TEST_F(RunLogFiles, UnopenableFileIsReportedAndLeftClosed) {
  // The directory "missing" does not exist, so the open fails with the system's own error text,
  // which the message must carry.
  EXPECT_FALSE(OpenRunLogFile(schema, dir.utf16("missing/m.log.txt")));
  EXPECT_EQ(LastId(), msg::ERR_EXEC_ENVIRON_FATAL_1);
  EXPECT_EQ(TheRunFileState().logFile, nullptr);
  EXPECT_NE(Output().find("No such file or directory"), std::string::npos);
  WriteLogLine(u"nowhere\n"); // the writers write nothing while closed
  EXPECT_EQ(Errors(), 1);
}

TEST_F(RunLogFiles, CopyIsByteForByteAcrossBlocks) {
  std::string bytes;
  // 7 and 256 share no factor, so the bytes pass through all 256 values, zero, CR and LF among
  // them. The length of 3000 is no multiple of 256, 512 or 1024, so copying in blocks of such a
  // size ends with a partial one.
  for (int i = 0; i < 3000; ++i)
    bytes.push_back(static_cast<char>(i * 7 % 256));
  test::WriteBytes(dir / "src.bin", bytes);
  // The target already exists, so the copy has to replace its content and not append to it.
  test::WriteBytes(dir / "dst.bin", "older and longer than nothing");
  ASSERT_TRUE(CopyFileContents(schema, dir.utf16("src.bin"), dir.utf16("dst.bin")));
  EXPECT_EQ(test::ReadBytes(dir / "dst.bin"), bytes);

  test::WriteBytes(dir / "empty", "");
  ASSERT_TRUE(CopyFileContents(schema, dir.utf16("empty"), dir.utf16("empty.copy")));
  EXPECT_EQ(test::ReadBytes(dir / "empty.copy"), "");
  EXPECT_EQ(Errors(), 0);
}

TEST_F(RunLogFiles, CopyFailuresAreReported) {
  struct Case {
    std::string source;
    std::string target;
    int id;
  } cases[] = {
      {"absent", "t1", msg::ERR_EXEC_SCRIPT_FILE_1},
      {"present", "missing/t2", msg::ERR_EXEC_ENVIRON_FATAL_1},
  };
  // The one file that may remain in the directory at the end; the count after the loop relies on
  // it.
  test::WriteBytes(dir / "present", "x");
  for (const Case& c : cases) {
    EXPECT_FALSE(CopyFileContents(schema, dir.utf16(c.source), dir.utf16(c.target))) << c.target;
    EXPECT_EQ(LastId(), c.id) << c.target;
    EXPECT_FALSE(std::filesystem::exists(dir / c.target)) << c.target;
  }
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(RunLogFiles, KeptNameGoesBeforeTheLastExtension) {
  struct Case {
    std::string name;
    std::string kept;
  } cases[] = {{"project.zop.log.txt", "project.zop.log_old.txt"}, {"README", "README_old"}};
  // In "project.zop.log.txt" only the last dot counts, so "_old" lands before ".txt"; a name
  // without a dot gets it at the end.
  for (const Case& c : cases) {
    EXPECT_TRUE(KeepOldFile(schema, dir.utf16(c.name))) << c.name; // nothing to keep yet
    EXPECT_FALSE(std::filesystem::exists(dir / c.kept));
    test::WriteBytes(dir / c.name, "content of " + c.name);
    EXPECT_TRUE(KeepOldFile(schema, dir.utf16(c.name)));
    EXPECT_EQ(test::ReadBytes(dir / c.kept), "content of " + c.name);
  }
}

TEST(RunTimeText, HasTheTwentyFourCharacterForm) {
  // tm_year counts from 1900, tm_mon from 0 and tm_wday from Sunday as 0, so 80, 0 and 3 read as
  // 1980, Jan and Wed. Day and hour are single digits to show the zero padding that keeps the text
  // at 24 characters.
  std::tm time{};
  time.tm_year = 80;
  time.tm_mon = 0;
  time.tm_mday = 2;
  time.tm_wday = 3;
  time.tm_hour = 2;
  time.tm_min = 3;
  time.tm_sec = 55;
  EXPECT_EQ(FormatRunTime(time), u"Wed Jan 02 02:03:55 1980");
}

} // namespace
} // namespace zop
