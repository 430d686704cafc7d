#include "editor/shell/CrashHandler.h"
#include "tests/editor/shell/crash/CrashStartClock.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zop {
namespace {

using FixedClock = test::CrashStartClock;

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST(MakeCrashDumpNameTest, PutsTheNameIntoDumpBesideTheProgram) {
  struct Case {
    std::u16string programFile;
    std::string expected;
  };
  const Case cases[] = {
      {u"/opt/zop/bin/zopEdit", "/opt/zop/bin/DUMP/zopEdit_minidump_19.0.0_7799_2026-12-16_11h-30m-00s.dmp"},
      {u"C:\\Tools\\zopEdit.exe", "C:/Tools/DUMP/zopEdit_minidump_19.0.0_7799_2026-12-16_11h-30m-00s.dmp"},
      {u"/bin/xzop.edit.bin", "/bin/DUMP/xzop.edit_minidump_19.0.0_7799_2026-12-16_11h-30m-00s.dmp"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Narrow(MakeCrashDumpName(c.programFile, FixedClock())), c.expected) << Narrow(c.programFile);
}

struct CrashRun {
  bool endedBySegv = false;
  std::string errorOutput;
};

// Runs the crash program for a program file in folder, its stderr captured.
CrashRun RunCrashProgram(const std::string& folder) {
  CrashRun run;
  int fds[2];
  if (::pipe(fds) != 0)
    return run;
  const std::string programFile = folder + "/zopEdit";
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    // ASan's own SEGV handler would otherwise take the signal first.
    ::setenv("ASAN_OPTIONS", "handle_segv=0:allow_user_segv_handler=1", 1);
    ::execl(CRASH_PROGRAM_PATH, CRASH_PROGRAM_PATH, programFile.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  char chunk[4096];
  ssize_t n;
  while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0)
    run.errorOutput.append(chunk, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.endedBySegv = WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV;
  return run;
}

constexpr char kApology[] =
    "!!! We are sorry that a heavy problem has been occured and zopEdit must be closed, without saving!!!\n";
constexpr char kDumpName[] = "zopEdit_minidump_19.0.0_7799_2026-12-16_11h-30m-00s.dmp";

TEST(CrashHandlerTest, WritesTheBacktraceIntoDumpAndEndsBySignal) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "DUMP");
  const std::string dumpPath = dir / "DUMP" + "/" + kDumpName;

  const CrashRun run = RunCrashProgram(dir.path());

  EXPECT_TRUE(run.endedBySegv);
  EXPECT_EQ(run.errorOutput, std::string(kApology) + "Saved dump file to '" + dumpPath + "'\n");
  std::ifstream dump(dumpPath);
  const std::string content((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content.rfind("Signal " + std::to_string(SIGSEGV) + "\n", 0), 0u) << content;
  EXPECT_NE(content.find("zop_crash_program("), std::string::npos) << content;
  struct stat info{};
  ASSERT_EQ(::stat(dumpPath.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// DUMP/ is never made, and an earlier dump of the same name is never overwritten.
TEST(CrashHandlerTest, ReportsWhyTheDumpCannotBeCreated) {
  struct Case {
    bool dumpFolder;
    bool earlierDump;
    int error;
  };
  for (const Case& c : {Case{false, false, ENOENT}, Case{true, true, EEXIST}}) {
    test::TempDir dir;
    const std::string dumpPath = dir / "DUMP" + "/" + kDumpName;
    if (c.dumpFolder)
      std::filesystem::create_directory(dir / "DUMP");
    if (c.earlierDump)
      std::ofstream(dumpPath) << "earlier";

    const CrashRun run = RunCrashProgram(dir.path());

    EXPECT_TRUE(run.endedBySegv) << c.error;
    EXPECT_EQ(run.errorOutput, std::string(kApology) + "Failed to create dump file '" + dumpPath + "' (error " +
                                   std::to_string(c.error) + ")\n");
    EXPECT_EQ(std::filesystem::exists(dir / "DUMP"), c.dumpFolder);
    if (c.earlierDump) {
      std::ifstream dump(dumpPath);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(dump), std::istreambuf_iterator<char>()), "earlier");
    }
  }
}

} // namespace
} // namespace zop
