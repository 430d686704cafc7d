// Child programs: what a child inherits, how its end is read, the files made for its
// streams, and collecting children nobody waits for.
#include "platform/ChildProcess.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <chrono>
#include <set>
#include <thread>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zop {
namespace {

std::string StatusLine(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0)
      return line.substr(key.size() + 1);
  return "missing";
}

std::set<std::string> OpenDescriptors(pid_t pid) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
    names.insert(entry.path().filename().string());
  return names;
}

ChildProgram Program(const std::u16string& path, std::vector<std::u16string> arguments = {}) {
  ChildProgram program;
  program.path = path;
  program.arguments = std::move(arguments);
  return program;
}

// This process as zopGen runs: the cancel signal blocked, SIGPIPE ignored, and a
// descriptor without close-on-exec open.
class ZopGenLikeProcess {
public:
  ZopGenLikeProcess() {
    sigset_t cancel;
    sigemptyset(&cancel);
    sigaddset(&cancel, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &cancel, &oldMask_);
    oldPipe_ = std::signal(SIGPIPE, SIG_IGN);
    leaked_ = ::open("/dev/null", O_RDONLY);
  }
  ~ZopGenLikeProcess() {
    ::close(leaked_);
    std::signal(SIGPIPE, oldPipe_);
    pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
  }

private:
  sigset_t oldMask_;
  void (*oldPipe_)(int);
  int leaked_;
};

TEST(ChildProcess, StartsCleanAndSignalDeathCountsAs128Plus) {
  ChildStart start;
  {
    ZopGenLikeProcess zopGen;
    start = StartChildProcess(Program(u"/bin/sleep", {u"1000"}));
  }
  ASSERT_GT(start.pid, 0) << start.error;
  EXPECT_EQ(StatusLine(start.pid, "SigBlk"), "\t0000000000000000");
  // glibc's posix_spawn itself leaves its two reserved signals (32 and 33, below SIGRTMIN)
  // ignored; nothing else may be.
  const unsigned long long ignored = std::stoull(StatusLine(start.pid, "SigIgn"), nullptr, 16);
  EXPECT_EQ(ignored & ~0x180000000ull, 0u) << std::hex << ignored;
  // sleep opens and closes locale files as it starts; an inherited descriptor stays.
  const std::set<std::string> standard{"0", "1", "2"};
  std::set<std::string> open = OpenDescriptors(start.pid);
  for (int tries = 0; open != standard && tries < 300; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    open = OpenDescriptors(start.pid);
  }
  EXPECT_EQ(open, standard);
  EXPECT_EQ(::getsid(start.pid), start.pid); // a session of its own
  ::kill(start.pid, SIGKILL);
  const ChildEnd end = WaitForChildProcess(start.pid);
  EXPECT_TRUE(end.ok);
  EXPECT_EQ(end.exitCode, 137u);
}

TEST(ChildProcess, StreamsArgumentsAndExitStatus) {
  test::TempDir dir;
  std::ofstream(dir / "in.txt") << "input\n";
  ChildStreamFile input = ChildStreamFile::OpenForReading(dir.utf16("in.txt"));
  ChildStreamFile output = ChildStreamFile::CreateForWriting(dir.utf16("out.txt"));
  ChildStreamFile error = ChildStreamFile::CreateForWriting(dir.utf16("err.txt"));
  ASSERT_TRUE(input.IsOpen() && output.IsOpen() && error.IsOpen());
  ChildProgram program = Program(u"/bin/sh", {u"-c", u"cat; printf '%s|' \"$@\" >&2; exit 3", u"sh", u"a b", u"\x00E9"});
  program.input = input.Descriptor();
  program.output = output.Descriptor();
  program.error = error.Descriptor();
  const ChildStart start = StartChildProcess(program);
  ASSERT_GT(start.pid, 0);
  const ChildEnd end = WaitForChildProcess(start.pid);
  EXPECT_TRUE(end.ok);
  EXPECT_EQ(end.exitCode, 3u);
  EXPECT_EQ(test::ReadBytes(dir / "out.txt"), "input\n");
  EXPECT_EQ(test::ReadBytes(dir / "err.txt"), "a b|\xC3\xA9|");
  EXPECT_FALSE(ChildStreamFile::OpenForReading(dir.utf16("missing")).IsOpen());
}

TEST(ChildProcess, FailedStartsGiveTheSystemError) {
  test::TempDir dir;
  std::ofstream(dir / "plain") << "not a program";
  ::chmod((dir / "plain").c_str(), 0644);
  struct Case {
    std::u16string path;
    bool searchPath;
    int error; // 0: starts
  } cases[] = {
      {u"/no/such/prog", false, ENOENT},
      {u"true", false, ENOENT}, // only the path as given
      {u"true", true, 0},
      {u"", true, ENOENT},
      {dir.utf16("plain"), false, EACCES},
      {dir.utf16(), false, EACCES}, // a folder
  };
  for (const Case& c : cases) {
    if (!c.searchPath) {
      EXPECT_EQ(ProgramStartError(c.path), c.error) << test::Utf8(c.path);
    }
    ChildProgram program = Program(c.path);
    program.searchPath = c.searchPath;
    const ChildStart start = StartChildProcess(program);
    EXPECT_EQ(start.error, c.error) << test::Utf8(c.path);
    if (start.pid > 0)
      EXPECT_EQ(WaitForChildProcess(start.pid).exitCode, 0u);
    else
      EXPECT_EQ(start.pid, -1);
  }
  EXPECT_EQ(SystemErrorText(ENOENT), u"No such file or directory");
}

// The cancel request reaches exactly the process named; no pid names a group or every
// process.
TEST(ChildProcess, CancelRequestGoesToTheChildOnly) {
  ChildProgram program = Program(u"/bin/sleep");
  program.arguments = {u"30"};
  const ChildStart start = StartChildProcess(program);
  ASSERT_GT(start.pid, 0);
  EXPECT_FALSE(SendCancelRequest(0));
  EXPECT_FALSE(SendCancelRequest(-1));
  EXPECT_FALSE(SendCancelRequest(-start.pid));
  EXPECT_TRUE(SendCancelRequest(start.pid));
  EXPECT_EQ(WaitForChildProcess(start.pid).exitCode, 128u + SIGUSR1); // its default action
}

TEST(ChildStreamFile, TemporaryIsNewPrivateAndRemoved) {
  test::TempDir dir;
  {
    ChildStreamFile file = ChildStreamFile::CreateTemporary(dir.utf16("t"));
    ASSERT_TRUE(file.IsOpen());
    struct stat st;
    ASSERT_EQ(::stat((dir / "t").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(file.Write("abc") && file.Rewind());
    char bytes[4] = {};
    EXPECT_EQ(::read(file.Descriptor(), bytes, 3), 3);
    EXPECT_STREQ(bytes, "abc");
    // A name already there, as a file or as a link, is never taken over.
    EXPECT_EQ(ChildStreamFile::CreateTemporary(dir.utf16("t")).Error(), EEXIST);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "t"));
  std::ofstream(dir / "target") << "keep";
  std::filesystem::create_symlink(dir / "target", dir / "link");
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
  EXPECT_FALSE(ChildStreamFile::CreateTemporary(dir.utf16("link")).IsOpen());
  EXPECT_FALSE(ChildStreamFile::CreateTemporary(dir.utf16("dangling")).IsOpen());
  EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
  EXPECT_EQ(test::ReadBytes(dir / "target"), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
}

// A limited wait leaves a running child running and collects one that ends.
TEST(ChildProcess, LimitedWait) {
  const ChildStart sleeper = StartChildProcess(Program(u"/bin/sleep", {u"600"}));
  ASSERT_GT(sleeper.pid, 0);
  ChildEnd end = WaitForChildProcess(sleeper.pid, 0);
  EXPECT_TRUE(end.running);
  EXPECT_FALSE(end.ok);
  EXPECT_EQ(::kill(sleeper.pid, SIGKILL), 0); // still there to be killed
  end = WaitForChildProcess(sleeper.pid, 600000);
  EXPECT_FALSE(end.running);
  EXPECT_TRUE(end.ok);
  EXPECT_EQ(end.exitCode, 128u + SIGKILL);

  const ChildStart quitter = StartChildProcess(Program(u"/bin/sh", {u"-c", u"exit 4"}));
  ASSERT_GT(quitter.pid, 0);
  end = WaitForChildProcess(quitter.pid, 600000);
  EXPECT_TRUE(end.ok);
  EXPECT_EQ(end.exitCode, 4u);
  EXPECT_EQ(::waitpid(quitter.pid, nullptr, WNOHANG), -1); // collected
}

TEST(ChildProcess, KeptChildIsCollectedOnceEnded) {
  const ChildStart start = StartChildProcess(Program(u"/bin/true"));
  ASSERT_GT(start.pid, 0);
  KeepChildProcess(start.pid);
  // Waits for the end without collecting it, as a later built-in would find it.
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(start.pid), &info, WEXITED | WNOWAIT), 0);
  ReapEndedChildren();
  EXPECT_EQ(::waitpid(start.pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

} // namespace
} // namespace zop
