// zopGen telling a script about its run: "zopGen facts.zop who=World -zop_overwrite=yes",
// each row assigning one call to the STREAM r and writing "[r]" into out.txt, or failing
// with one message.
#include "tests/support/CallRows.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace zop {
namespace {

using test::Messages;
using test::ProgramResult;
using test::Quote;
using test::ZopGenPath;

// expected is a pattern that out.txt must match.
using Row = test::CallRow;

// Holds one temporary folder for all rows of a test. A row is turned into a script, run in that
// folder and judged by Check, and the only thing that could leak from one row to the next is
// out.txt, which RunRow removes first.
class ZopGenRunFacts : public ::testing::Test {
protected:
  ProgramResult RunRow(const Row& row) {
    // A run that writes nothing would otherwise be judged by the text the previous row left
    // behind.
    std::filesystem::remove(dir / "out.txt");
    test::WriteBytes(dir / "facts.zop", test::CallScript(test::CallBody(row.setup, row.call)));
    // The order inside env matters: ZOP_INSTALL_DIR is unset first and row.environment follows, so
    // a row can set it again and a row without an environment runs with it missing, whatever the
    // caller's shell holds.
    return test::RunShell("cd " + Quote(dir.path()) +
                          " && env -u zopgen_logfile -u zopgen_statfile -u ZOP_INSTALL_DIR zop_regression_test=yes " +
                          row.environment + " " + Quote(ZopGenPath()) +
                          " facts.zop who=World -zop_overwrite=yes </dev/null");
  }

  void Check(const Row& row) {
    SCOPED_TRACE(row.environment + " " + row.setup + row.call);
    const ProgramResult run = RunRow(row);
    // The symbol alone chooses the kind of check. With one, the row must fail and its expected
    // pattern is not looked at.
    if (!row.symbol.empty()) {
      test::ExpectFailedCall(run, row.symbol, row.message, dir / "out.txt");
      return;
    }
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Messages(run.output), std::vector<std::string>{}) << run.output;
    const std::string out = test::ReadBytes(dir / "out.txt");
    // regex_match has to cover the whole file, so a row also pins the brackets around the value,
    // and they are escaped in the patterns.
    EXPECT_TRUE(std::regex_match(out, std::regex(row.expected))) << out << "\n" << run.output;
  }

  test::TempDir dir;
};

TEST_F(ZopGenRunFacts, Arguments) {
  // Index 1 is the script itself, so who=World is 2 and the switch is 3. An index past the end or
  // below zero gives empty text and no message.
  const Row rows[] = {
      {"", "ZOP:GENERATION:ARGUMENT:VALUE(2)", R"(\[who=World\])"},
      {"", "ZOP:GENERATION:ARGUMENT:VALUE(3)", R"(\[-zop_overwrite=yes\])"},
      {"", "ZOP:GENERATION:ARGUMENT:VALUE(4)", R"(\[\])"},
      {"", "ZOP:GENERATION:ARGUMENT:VALUE(-1)", R"(\[\])"},
      {"$n :: INTEGER = 2$\n", "ZOP:GENERATION:ARGUMENT:VALUE(n)", R"(\[who=World\])"},
      {"", R"(ZOP:GENERATION:ARGUMENT:VALUE("1"))", "", "", "ERR_DECL_SCRIPT_MACRO_3"},
      {"", "ZOP:GENERATION:ARGUMENT:VALUE()", "", "", "ERR_DECL_SCRIPT_MACRO_2"},
  };
  for (const Row& row : rows)
    Check(row);
}

// The main script's argument is its path as the banner's "Main Script" line shows it.
TEST_F(ZopGenRunFacts, MainScriptArgument) {
  const ProgramResult run = RunRow({"", "ZOP:GENERATION:ARGUMENT:VALUE(1)", ""});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string marker = "       - Main Script: ";
  const std::size_t at = run.output.find(marker);
  ASSERT_NE(at, std::string::npos) << run.output;
  // The path runs from the end of the marker to the end of that banner line.
  const std::size_t start = at + marker.size();
  const std::string shown = run.output.substr(start, run.output.find('\n', start) - start);
  EXPECT_EQ(test::ReadBytes(dir / "out.txt"), "[" + shown + "]") << run.output;
  EXPECT_NE(shown.find("facts.zop"), std::string::npos);
}

TEST_F(ZopGenRunFacts, DurationAndInstallFolder) {
  // The variable is unset for the row that uses this text, so nothing stands between the two
  // blanks after the equals sign.
  const std::string wrongValue = "Environment Variable Has Wrong Value ( ZOP_INSTALL_DIR =  )";
  const Row rows[] = {
      {"", "ZOP:GENERATION:DURATION()", R"(\[\d\d:[0-5]\d:[0-5]\d\])"},
      // Counted in whole seconds of the clock: one may turn between two calls in a row.
      {"$a :: STREAM = ZOP:GENERATION:DURATION()$\n", "ZOP:GENERATION:DURATION()", R"(\[00:00:0[01]\])"},
      {"", "ZOP:GENERATION:DURATION(1)", "", "", "ERR_DECL_SCRIPT_MACRO_2"},
      {"", "ZOP:GENERATION:ZOP_INSTALL_DIR()", R"(\[C:/Tools/zop\])", R"(ZOP_INSTALL_DIR='C:\Tools\zop')"},
      {"", "ZOP:GENERATION:ZOP_INSTALL_DIR()", R"(\[/opt/zop/\])", "ZOP_INSTALL_DIR=/opt/zop/"},
      {"", "ZOP:GENERATION:ZOP_INSTALL_DIR()", "", "", "ERR_EXEC_ENVIRON_VAR_1", wrongValue},
      {"", R"(ZOP:GENERATION:ZOP_INSTALL_DIR("x"))", "", "ZOP_INSTALL_DIR=/opt", "ERR_DECL_SCRIPT_MACRO_2"},
  };
  for (const Row& row : rows)
    Check(row);
}

} // namespace
} // namespace zop
