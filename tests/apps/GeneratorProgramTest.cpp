#include "apps/zopGen/GeneratorProgram.h"
#include "tests/support/RunProgram.h"
#include "tests/support/Text.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace zop {
namespace {

using test::ChildResult;
using test::RunInChild;

// The whole program on /m.zop, with a generation that does what the test says.
int RunGeneratorWith(std::function<RunOutcome()> generation) {
  char program[] = "zopGen";
  char script[] = "/m.zop";
  char* argv[] = {program, script, nullptr};
  return GeneratorProgram(2, argv, [&](const std::u16string&) { return generation(); });
}

int RunGeneratorWith(std::function<bool()> generation) {
  return RunGeneratorWith([&] { return generation() ? RunOutcome::Succeeded : RunOutcome::Failed; });
}

TEST(GeneratorProgram, FailedRunWithoutMessageIsAnError) {
  ChildResult run = RunInChild([] { return RunGeneratorWith([] { return false; }); });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("ERR_EXEC_ENVIRON_FATAL_1\nFatal error: Internal error. \n"),
            std::string::npos) << run.output;
}

TEST(GeneratorProgram, ExitDuringTheRunIsReported) {
  ChildResult run = RunInChild([] {
    return RunGeneratorWith([]() -> bool { std::exit(1); });
  });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("Fatal error: Called exit(1) from LexYacc. \n"), std::string::npos)
      << run.output;
}

// Esc at an overwrite question: the process ends as the exit in the middle of a run did,
// without the run's summary and without the internal error of a silent failure.
TEST(GeneratorProgram, AbortedRunEndsAsAnExitDuringTheRun) {
  ChildResult run = RunInChild([] { return RunGeneratorWith([] { return RunOutcome::Aborted; }); });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("ERR_EXEC_ENVIRON_FATAL_1\nFatal error: Called exit(1) from LexYacc. \n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("Warnings:"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Internal error"), std::string::npos) << run.output;
}

TEST(GeneratorProgram, SuccessfulRunEndsWithZero) {
  ChildResult run = RunInChild([] { return RunGeneratorWith([] { return true; }); });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
}

} // namespace
} // namespace zop
