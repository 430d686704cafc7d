/*
 * Runs the program at ZOPGEN_PATH through a shell once per time zone setting and compares its
 * whole standard output with a fixed two-line banner, so a build date converted to local time
 * would fail.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct RunResult {
  std::string output;
  int exitCode = -1;
};

RunResult RunZopGen(const std::string& environment) {
  RunResult result;
  std::string command = environment + " '" + ZOPGEN_PATH + "' examples/hello/hello.zop";
  std::string folder = std::getenv("ZOP_TEST_SOURCE_DIR") ? std::getenv("ZOP_TEST_SOURCE_DIR") : ".";
  command = "cd '" + folder + "' && " + command;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe)
    return result;
  std::array<char, 512> chunk;
  std::size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
    result.output.append(chunk.data(), n);
  int status = ::pclose(pipe);
  // exitCode keeps -1 unless the shell exits normally, so neither a failed popen nor a signal
  // reads as success.
  if (WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  return result;
}

TEST(ZopGenMain, PrintsVersionLineInEveryTimeZone) {
  char resolved[4096];
  // The expected banner shows the path with links resolved, whatever form ZOPGEN_PATH has.
  ASSERT_NE(::realpath(ZOPGEN_PATH, resolved), nullptr);
  const std::string expected =
      "zopGen - Version 1.17.0 Build(3872) on Tue May 05 16:30:00 2020\n"
      "       - Executable " + std::string(resolved) + "\n";
  for (const char* zone : {"TZ=UTC", "TZ=America/New_York", "TZ=Europe/Berlin LC_ALL=C.UTF-8"}) {
    SCOPED_TRACE(zone);
    RunResult run = RunZopGen(zone);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, expected);
  }
}

} // namespace
