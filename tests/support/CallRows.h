// Real-binary tests of single built-in calls: a MAIN script "m()" runs a row's setup lines,
// assigns the call to the STREAM r and writes "[r]" into out.txt, or the run fails with one
// message. The fixtures keep their own rows, commands and environments; they share the
// script and the check of a failing row.
#pragma once

#include "tests/support/RunProgram.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop::test {

// One call: its setup lines, the call, what out.txt must hold, the environment of the run
// ("NAME=value ..."), and for a failing run its one message and a part of its text.
struct CallRow {
  std::string setup;
  std::string call;
  std::string expected;
  std::string environment = "";
  std::string symbol = "";
  std::string message = "";
};

// A whole MAIN script "m()" around body, with d declared as the script's folder.
inline std::string CallScript(const std::string& body) {
  const std::string declaration = "MAIN m()$\n";
  return "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN " + declaration + "$d :: ZOP:DIRECTORY$\n" + body +
         "$END " + declaration + "$END ZOP VERSION=\"1.0.0\"$\n";
}

// The setup lines, then call assigned to r and "[r]" written into out.txt.
inline std::string CallBody(const std::string& setup, const std::string& call) {
  return setup + "$r :: STREAM = " + call + "$\n$d:FILE(\"out.txt\") = \"[$r$]\"$\n";
}

// A failing row: exit code 1, the one message symbol with message in its text, and no
// out.txt.
inline void ExpectFailedCall(const ProgramResult& run, const std::string& symbol, const std::string& message,
                             const std::filesystem::path& out) {
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(Messages(run.output), std::vector<std::string>{symbol}) << run.output;
  EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace zop::test
