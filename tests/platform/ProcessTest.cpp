#include "platform/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

using test::TempDir;

using test::FolderNames;

struct End {
  int signal = 0;    // the signal that ended the process, else 0
  int exitCode = -1; // the step that failed, when no signal ended it
};

// The registrations live in the process, so each case runs in a forked one.
End RunForked(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(body());
  End end;
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child)
    return end;
  if (WIFSIGNALED(status))
    end.signal = WTERMSIG(status);
  else
    end.exitCode = WEXITSTATUS(status);
  return end;
}

// An interrupt removes every registered exchange file and nothing else; a place is free
// again once its file is forgotten, and only then.
TEST(InterruptCleanup, RemovesTheRegisteredExchangeFiles) {
  for (int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    TempDir dir;
    std::vector<std::string> paths{dir / "forgotten"};
    for (int i = 1; i < kInterruptedExchangeFiles; ++i)
      paths.push_back(dir / std::to_string(i));
    const std::string extra = dir / "extra";
    for (const std::string& path : paths)
      test::WriteBytes(path, "x");
    test::WriteBytes(extra, "x");

    const End end = RunForked([&] {
      InstallInterruptCleanup();
      for (const std::string& path : paths)
        if (!RegisterInterruptedExchangeFile(path.c_str()))
          return 1;
      if (RegisterInterruptedExchangeFile(extra.c_str()))
        return 2; // every place is taken
      ForgetInterruptedExchangeFile((dir / "unknown").c_str());
      if (RegisterInterruptedExchangeFile(extra.c_str()))
        return 3; // forgetting an unknown path frees nothing
      ForgetInterruptedExchangeFile(paths[0].c_str());
      if (RegisterInterruptedExchangeFile(std::string(PATH_MAX, 'a').c_str()))
        return 4; // too long to keep
      if (!RegisterInterruptedExchangeFile(extra.c_str()))
        return 5;
      ::raise(signalNumber);
      return 6;
    });
    EXPECT_EQ(end.signal, signalNumber) << "failed step " << end.exitCode;
    EXPECT_EQ(FolderNames(dir.path()), std::vector<std::string>{"forgotten"});
  }
}

// A forked child's interrupt removes its own files, not its parent's, and the parent's
// registrations take none of the child's places.
TEST(InterruptCleanup, AForkedChildLeavesItsParentsExchangeFilesAlone) {
  TempDir dir;
  const std::string parentFiles[] = {dir / "parent-0", dir / "parent-1"};
  std::vector<std::string> childFiles;
  for (int i = 0; i < kInterruptedExchangeFiles; ++i)
    childFiles.push_back(dir / ("child-" + std::to_string(i)));
  for (const std::string& path : childFiles)
    test::WriteBytes(path, "x");
  for (const std::string& path : parentFiles)
    test::WriteBytes(path, "x");

  const End end = RunForked([&] {
    InstallInterruptCleanup();
    for (const std::string& path : parentFiles)
      if (!RegisterInterruptedExchangeFile(path.c_str()))
        return 1;
    // One file leaves a place of the parent's as it was; all of them fill every place.
    for (const int count : {1, kInterruptedExchangeFiles}) {
      const End child = RunForked([&] {
        for (int i = 0; i < count; ++i)
          if (!RegisterInterruptedExchangeFile(childFiles[i].c_str()))
            return 1;
        ::raise(SIGTERM);
        return 2;
      });
      if (child.signal != SIGTERM)
        return 10 + child.exitCode;
      for (const std::string& path : parentFiles)
        if (::access(path.c_str(), F_OK) != 0)
          return 3;
    }
    ::raise(SIGTERM);
    return 4;
  });
  EXPECT_EQ(end.signal, SIGTERM) << "failed step " << end.exitCode;
  EXPECT_TRUE(FolderNames(dir.path()).empty());
}

} // namespace
} // namespace zop
