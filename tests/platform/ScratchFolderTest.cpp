#include "platform/ScratchFolder.h"
#include "platform/Process.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "tests/support/VisualizerReceiver.h" // EnvironmentGuard

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace zop {
namespace {

using test::TempDir;

using test::FolderNames;

// Each case runs as its own process under a fresh TMPDIR: the folder belongs to the process.
// The child prints the folder's path, fills it, and ends as the case says.
TEST(ScratchFolder, IsPrivateAndGoneWhenTheProcessEnds) {
  enum class End { Return, ExitFailure, RemoveThenUseAgain, ForkedChildExits };
  const struct Case {
    const char* name;
    End end;
  } cases[] = {{"return from main", End::Return},
               {"exit(1)", End::ExitFailure},
               {"removed, then made again", End::RemoveThenUseAgain},
               {"a forked child exits first", End::ForkedChildExits}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    test::WriteBytes(tmp / "keep.txt", "outside");
    test::EnvironmentGuard base("TMPDIR", (tmp.path() + "/").c_str());
    const test::ChildResult run = test::RunInChild([&] {
      const ScratchPath folder = GetScratchFolder();
      if (!folder.ok)
        return 3;
      const std::string native = test::Utf8(folder.path);
      struct stat st;
      if (::stat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & 07777) != 0700)
        return 4;
      const ScratchPath file = NewScratchFilePath(u"m.txt");
      test::WriteBytes(test::Utf8(file.path), "member");
      ::mkdir((native + "/sub").c_str(), 0700);
      ::symlink((tmp / "keep.txt").c_str(), (native + "/link").c_str());
      std::printf("%s\n", native.c_str());
      std::fflush(stdout);
      switch (c.end) {
      case End::Return:
        return 0;
      case End::ExitFailure:
        std::exit(1);
      case End::RemoveThenUseAgain:
        RemoveScratchFolder();
        if (::access(native.c_str(), F_OK) == 0)
          return 5;
        std::printf("%s\n", test::Utf8(GetScratchFolder().path).c_str());
        return 0;
      case End::ForkedChildExits: {
        const test::ChildResult inner = test::RunInChild([] { return 0; });
        return inner.exitCode == 0 && ::access(native.c_str(), F_OK) == 0 ? 0 : 6;
      }
      }
      return 7;
    });
    EXPECT_EQ(run.exitCode, c.end == End::ExitFailure ? 1 : 0) << run.output;
    EXPECT_EQ(run.output.rfind(tmp.path() + "/zopgen-", 0), 0u) << run.output;
    EXPECT_EQ(FolderNames(tmp.path()), std::vector<std::string>{"keep.txt"});
    EXPECT_EQ(test::ReadBytes(tmp / "keep.txt"), "outside");
  }
}

// An interrupted run removes the folder too, without following a link out of it.
TEST(ScratchFolder, IsGoneAfterAnInterrupt) {
  for (int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    TempDir tmp;
    test::WriteBytes(tmp / "keep.txt", "outside");
    test::EnvironmentGuard base("TMPDIR", tmp.path().c_str());
    bool sent = false;
    const test::ChildResult run = test::RunInChild(
        [&] {
          InstallInterruptCleanup();
          const std::string native = test::Utf8(GetScratchFolder().path);
          for (int n = 0; n < 300; ++n) // more names than one read of the folder holds
            test::WriteBytes(test::Utf8(NewScratchFilePath(u"a-longer-member-name.txt").path),
                             "m");
          ::mkdir((native + "/sub").c_str(), 0700);
          ::symlink(tmp.path().c_str(), (native + "/up").c_str());
          std::printf("%s\n", native.c_str());
          std::fflush(stdout);
          for (;;)
            ::pause();
          return 0;
        },
        [&](pid_t child) {
          if (!sent)
            sent = ::kill(child, signalNumber) == 0;
        });
    EXPECT_TRUE(sent);
    EXPECT_EQ(run.exitCode, -1) << run.output;
    EXPECT_EQ(run.output.rfind(tmp.path() + "/zopgen-", 0), 0u) << run.output;
    EXPECT_EQ(FolderNames(tmp.path()), std::vector<std::string>{"keep.txt"});
  }
}

TEST(ScratchFolder, FileNamesAreFreshInsideTheFolder) {
  TempDir tmp;
  test::EnvironmentGuard base("TMPDIR", tmp.path().c_str());
  const test::ChildResult run = test::RunInChild([] {
    const std::u16string folder = GetScratchFolder().path;
    for (const std::u16string_view name : {u"a.txt", u"a.txt", u"x/../y\\z", u""})
      std::printf("%s\n", test::Utf8(NewScratchFilePath(name).path.substr(folder.size())).c_str());
    return 0;
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "/1-a.txt\n/2-a.txt\n/3-x_.._y_z\n/4\n");
}

} // namespace
} // namespace zop
