// zopClip as a program, more than one at a time: a second start ends at once, and a
// restart leaves exactly one running that holds the lock. Each program is a copy in a
// folder of its own, beside its zopClip.txt.
#include "clip/SingleInstance.h"
#include "platform/ChildProcess.h"
#include "tests/clip/ClipFixture.h"

#include <QLockFile>

#include <csignal>
#include <filesystem>
#include <sys/types.h>

namespace zop::clip::test {
namespace {

constexpr int kStartLimitMs = 30000; // sanitized builds start slowly

class ClipProgram : public testing::Test {
protected:
  void SetUp() override {
    std::filesystem::copy_file(ZOPCLIP_PATH, folder.Dir() / "zopClip");
    program = std::filesystem::canonical(folder.Dir() / "zopClip").string();
    folder.Write("zopClip.txt", "\"Name\" \"Macro\"\n");
  }

  void TearDown() override {
    for (pid_t pid : Running())
      ::kill(pid, SIGKILL);
    for (pid_t pid : children)
      WaitForChildProcess(pid, kStartLimitMs);
  }

  pid_t Start() {
    ChildProgram child;
    child.path = folder.Path("zopClip");
    const ChildStart started = StartChildProcess(child);
    EXPECT_GT(started.pid, 0);
    children.push_back(started.pid);
    return started.pid;
  }

  // The process the lock names, 0 when none.
  static pid_t LockHolder() {
    QLockFile lock(QString::fromStdU16String(CSingleInstance(std::u16string()).Path()));
    qint64 pid = 0;
    QString host, application;
    return lock.getLockInfo(&pid, &host, &application) ? static_cast<pid_t>(pid) : 0;
  }

  static bool IsAlive(pid_t pid) { return pid > 0 && ::kill(pid, 0) == 0; }

  // The running processes of this folder's zopClip.
  std::vector<pid_t> Running() const {
    std::vector<pid_t> pids;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos)
        continue;
      std::error_code ignored;
      if (std::filesystem::read_symlink(entry.path() / "exe", ignored).string() == program)
        pids.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return pids;
  }

  ClipFolder folder;
  std::string program;
  std::vector<pid_t> children;
};

TEST_F(ClipProgram, SecondStartEndsAtOnceWithZeroAndLeavesTheFirst) {
  const pid_t first = Start();
  ASSERT_TRUE(WaitFor([&] { return LockHolder() == first; }, kStartLimitMs));

  const pid_t second = Start();
  const ChildEnd end = WaitForChildProcess(second, kStartLimitMs);
  EXPECT_TRUE(end.ok && !end.running);
  EXPECT_EQ(end.exitCode, 0u);
  EXPECT_TRUE(IsAlive(first));
  EXPECT_EQ(LockHolder(), first);
  EXPECT_EQ(Running(), std::vector<pid_t>{first});
}

TEST_F(ClipProgram, RestartLeavesExactlyOneInstanceHoldingTheLock) {
  zop::test::ScopedEnvironment env;
  env.Set("ZOP_CLIP_RESTART_WHEN_SHOWN", "1");
  const pid_t first = Start();
  const ChildEnd end = WaitForChildProcess(first, kStartLimitMs);
  ASSERT_TRUE(end.ok && !end.running);
  EXPECT_EQ(end.exitCode, 255u); // the quit of a restart

  pid_t restarted = 0;
  ASSERT_TRUE(WaitFor(
      [&] {
        restarted = LockHolder();
        return restarted != first && IsAlive(restarted);
      },
      kStartLimitMs));
  EXPECT_EQ(Running(), std::vector<pid_t>{restarted});
  // It saved its configuration before it went.
  std::string freeSlots;
  for (int i = 0; i < 12; ++i)
    freeSlots += "\"\"\n";
  EXPECT_EQ(folder.Read("zopClip.cfg"), freeSlots);

  // The restarted one stays the only one.
  const pid_t another = Start();
  EXPECT_EQ(WaitForChildProcess(another, kStartLimitMs).exitCode, 0u);
  EXPECT_EQ(Running(), std::vector<pid_t>{restarted});
}

} // namespace
} // namespace zop::clip::test
