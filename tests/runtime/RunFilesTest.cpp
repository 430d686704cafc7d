#include "runtime/RunFiles.h"
#include "runtime/RunState.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zop {
namespace {

class RunFilesTest : public testing::Test {
protected:
  void SetUp() override {
    savedFiles_ = TheRunFileState();
    savedHook_ = TheRunState().fileStatHook;
    TheRunFileState() = RunFileState{};
    TheRunState().fileStatHook = nullptr;
  }
  void TearDown() override {
    RunFileState& files = TheRunFileState();
    if (files.logFile)
      std::fclose(files.logFile);
    if (files.statFile)
      std::fclose(files.statFile);
    files = savedFiles_;
    TheRunState().fileStatHook = savedHook_;
  }

  test::TempDir dir_;

private:
  RunFileState savedFiles_;
  FileStatHook savedHook_;
};

TEST_F(RunFilesTest, LineLimitClosesTheFile) {
  struct Case {
    const char* name;
    bool (*open)(const std::u16string&);
    void (*write)(const std::u16string&);
    void (*close)();
    std::FILE* RunFileState::*file;
  };
  const Case cases[] = {
      {"LogFile", OpenLogFile, WriteLogLine, CloseLogFile, &RunFileState::logFile},
      {"StatFile", OpenStatFile, WriteStatLine, WriteStatTotals, &RunFileState::statFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_ / c.name;
    ASSERT_TRUE(c.open(dir_.utf16(c.name)));
    for (int i = 0; i < 100001; ++i)
      c.write(u"L\n");
    EXPECT_EQ(TheRunFileState().*c.file, nullptr);
    c.write(u"dropped\n");
    c.close();

    std::string expected;
    for (int i = 0; i < 100001; ++i)
      expected += "L\r\n";
    expected += std::string("\r\n") + c.name + " Exceeds 100000 lines. \r\n\r\n" + c.name +
                " Is Closing. \r\n";
    EXPECT_EQ(test::ReadBytes(path), expected);

    // Opening again replaces the file and starts counting afresh.
    ASSERT_TRUE(c.open(dir_.utf16(c.name)));
    c.write(u"again\n");
    EXPECT_NE(TheRunFileState().*c.file, nullptr);
    std::fflush(TheRunFileState().*c.file);
    EXPECT_EQ(test::ReadBytes(path), "again\r\n");
    c.close();
  }
}

TEST_F(RunFilesTest, LogIsLatin1WithCrLf) {
  const std::string path = dir_ / "run.log.txt";
  EXPECT_FALSE(OpenLogFile(dir_.utf16("missing/run.log.txt")));
  ASSERT_TRUE(OpenLogFile(dir_.utf16("run.log.txt")));
  WriteLogLine(u"\n" + std::u16string(38, u'_') + u"\telapsed time: 5 seconds.\n");
  WriteLogLine(u"\n\n");
  WriteLogLine(u"a\x4E2D" u"b\xD83D\xDE00\n");
  WriteLogLine(u"c\r\nd\xE9\xFF\n");
  CloseLogFile();
  EXPECT_EQ(TheRunFileState().logFile, nullptr);
  EXPECT_EQ(test::ReadBytes(path), "\r\n" + std::string(38, '_') +
                                       "\telapsed time: 5 seconds.\r\n\r\n\r\n"
                                       "a?b?\r\nc\r\nd\xE9\xFF\r\n" +
                                       std::string(77, '/') + "\r\n");
  WriteLogLine(u"after closing\n"); // nothing open: nothing happens
}

TEST_F(RunFilesTest, StatLinesAndTotals) {
  test::WriteBytes(dir_ / "a.txt", std::string(1234, 'a'));
  test::WriteBytes(dir_ / "out.txt", std::string(20, 'o'));
  std::vector<std::pair<AccessKind, std::u16string>> seen;
  TheRunState().fileStatHook = [&](AccessKind kind, const std::u16string& path) {
    seen.emplace_back(kind, path);
  };
  const std::u16string read = dir_.utf16("a.txt");
  const std::u16string gone = dir_.utf16("gone.txt");
  const std::u16string written = dir_.utf16("out.txt");

  ASSERT_TRUE(OpenStatFile(dir_.utf16("run.stat.txt")));
  WriteFileStat(AccessKind::ReadFromFile, read);
  WriteFileStat(AccessKind::ReadFromFile, gone);
  WriteFileStat(AccessKind::WriteToFile, written);
  WriteClipboardStat(AccessKind::GetFromClipboard, 5);
  WriteClipboardStat(AccessKind::SetToClipboard, 7);
  EXPECT_EQ(TheRunFileState().TotalBytesIn, 1234 - 1 + 5);
  EXPECT_EQ(TheRunFileState().TotalBytesOut, 20 + 7);
  WriteStatTotals();
  EXPECT_EQ(TheRunFileState().statFile, nullptr);

  const std::string dir = dir_.path();
  EXPECT_EQ(test::ReadBytes(dir_ / "run.stat.txt"),
            "      1234,       read from file, " + dir + "/a.txt\r\n" +
                "        -1,       read from file, " + dir + "/gone.txt\r\n" +
                "        20,        write to file, " + dir + "/out.txt\r\n" +
                "         5,   get from clipboard\r\n" +
                "         7,     set to clipboard\r\n" + std::string(77, '/') +
                "\r\n"
                "Total Bytes In:       1238\r\n"
                "TotalBytesOut:         27\r\n");
  const std::vector<std::pair<AccessKind, std::u16string>> expectedSeen = {
      {AccessKind::ReadFromFile, read},
      {AccessKind::ReadFromFile, gone},
      {AccessKind::WriteToFile, written}};
  EXPECT_EQ(seen, expectedSeen);
}

TEST_F(RunFilesTest, TotalsGrowWithoutStatFileAndPass32Bits) {
  const std::string big = dir_ / "big.bin";
  const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, std::int64_t{3} << 30), 0); // sparse: no disk space used
  ::close(fd);

  WriteFileStat(AccessKind::ReadFromFile, dir_.utf16("big.bin"));
  WriteStatTotals(); // nothing open: writes nothing
  EXPECT_EQ(TheRunFileState().TotalBytesIn, std::int64_t{3221225472});

  ASSERT_TRUE(OpenStatFile(dir_.utf16("run.stat.txt")));
  WriteStatTotals();
  EXPECT_EQ(test::ReadBytes(dir_ / "run.stat.txt"), std::string(77, '/') +
                                                        "\r\nTotal Bytes In: 3221225472\r\n"
                                                        "TotalBytesOut:          0\r\n");
}

} // namespace
} // namespace zop
