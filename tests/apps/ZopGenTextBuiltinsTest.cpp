// zopGen running the stream and file-path built-ins: each row assigns one call to the
// STREAM r and writes "[r]" into out.txt, or fails with one message.
#include "tests/support/CallRows.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

using test::Messages;
using test::ProgramResult;
using test::Quote;
using test::ZopGenPath;

struct Row {
  std::string setup; // lines before the call
  std::string call;
  std::string expected;       // out.txt, when symbol is empty
  std::string symbol = "";    // the one message of a failing run
  std::string message = "";   // a part of its text
};

class ZopGenTextBuiltins : public ::testing::Test {
protected:
  ProgramResult RunRow(const Row& row) {
    std::filesystem::remove(dir / "out.txt");
    test::WriteBytes(dir / "m.zop", test::CallScript(test::CallBody(row.setup, row.call)));
    return test::RunShell("cd " + Quote(dir.path()) +
                          " && env -u zopgen_logfile -u zopgen_statfile zop_regression_test=yes " +
                          Quote(ZopGenPath()) + " m.zop -zop_overwrite=yes </dev/null");
  }

  void Check(const Row& row) {
    SCOPED_TRACE(row.setup + row.call);
    const ProgramResult run = RunRow(row);
    if (!row.symbol.empty()) {
      test::ExpectFailedCall(run, row.symbol, row.message, dir / "out.txt");
      return;
    }
    // A MAIN script writes its files in ANSI and says so when a text needs UTF-8.
    const bool ascii = std::all_of(row.expected.begin(), row.expected.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    EXPECT_EQ(run.exitCode, ascii ? 0 : 2) << run.output;
    EXPECT_EQ(Messages(run.output),
              ascii ? std::vector<std::string>{} : std::vector<std::string>{"WARN_EXEC_SCRIPT_FILE_16"})
        << run.output;
    EXPECT_EQ(test::ReadBytes(dir / "out.txt"), row.expected) << run.output;
  }

  test::TempDir dir;
};

TEST_F(ZopGenTextBuiltins, Streams) {
  const std::string tooLong = "Fatal error: Text too long for ZOP:STREAM:LEFT_STREAM";
  const Row rows[] = {
      {"", R"(ZOP:STREAM:MERGE_STREAM("A<<x>>B", "A<<user>>B", "<<", ">>"))", "[A<<user>>B]"},
      {"", R"(ZOP:STREAM:MERGE_STREAM("A<<xy>>C", "A<<user>>B", "<<", ">>"))", "[AxyC]"},
      {"", R"(ZOP:STREAM:MERGE_STREAM("A<<x>>", "A<<user>>Z", "<<", ">>"))", "[A]"},
      {"", R"(ZOP:STREAM:MERGE_STREAM("abc", "x", "", ""))", "[abc]"},
      {"", R"(ZOP:STREAM:DELETE_STREAM("a-b-c", "-"))", "[abc]"},
      {"", R"(ZOP:STREAM:DELETE_STREAM("a1b1", 1))", "[ab]"},
      {"$n :: INTEGER = ZOP:STREAM:LENGTH_STREAM(\"abcd\")$\n", "n", "[4]"},
      {"$t :: STREAM = \" a\\t\\t b\\n \\n c \"$\n", "ZOP:STREAM:CLEAR_STREAM(t)", "[a\tb\nc]"},
      {"", R"(ZOP:STREAM:UPPERCASE_STREAM("abc-ä-ā"))", "[ABC-ä-Ā]"},
      {"", R"(ZOP:STREAM:LOWERCASE_STREAM("ABC-Ä-Ā"))", "[abc-Ä-ā]"},
      {"", R"(ZOP:STREAM:LEFT_STREAM("abc", 5))", "[abc  ]"},
      {"", R"(ZOP:STREAM:RIGHT_STREAM("abc", 5))", "[  abc]"},
      {"", R"(ZOP:STREAM:LEFT_STREAM("abc", -1))", "[bc]"},
      {"", R"(ZOP:STREAM:RIGHT_STREAM("abc", -1))", "[ab]"},
      {"", R"(ZOP:STREAM:LEFT_STREAM("abc", -3))", "[]"},
      {"", R"(ZOP:STREAM:RIGHT_STREAM("abc", 0))", "[]"},
      {"$n :: INTEGER = 2$\n", R"(ZOP:STREAM:RIGHT_STREAM("abc", n))", "[bc]"},
      {"$u :: STREAM = \"aé😀\"$\n", "ZOP:STREAM:LENGTH_STREAM(u)", "[4]"},
      {"", "ZOP:STREAM:LENGTH_STREAM()", "", "ERR_DECL_SCRIPT_MACRO_2"},
      {"", R"(ZOP:STREAM:LENGTH_STREAM("abc", "x"))", "", "ERR_DECL_SCRIPT_MACRO_2"},
      {"", R"(ZOP:STREAM:LEFT_STREAM("abc", "2"))", "", "ERR_DECL_SCRIPT_MACRO_3"},
      {"", "ZOP:STREAM:LENGTH_STREAM(7)", "", "ERR_DECL_SCRIPT_MACRO_3"},
      {"", R"(ZOP:STREAM:LEFT_STREAM("a", 2147483647))", "", "ERR_EXEC_ENVIRON_FATAL_1", tooLong},
  };
  for (const Row& row : rows)
    Check(row);
}

TEST_F(ZopGenTextBuiltins, FilePathParts) {
  const std::string main = "$p :: STREAM = \"C:/proj/src/main.zop\"$\n";
  const std::string folder = "$p :: STREAM = \"C:/proj/src/\"$\n";
  const std::string home = "$p :: STREAM = \"/home/u/x.txt\"$\n";
  const Row rows[] = {
      {main, "ZOP:FILE:FILE_ROOT(p)", "[/proj/src/main.zop]"},
      {main, "ZOP:FILE:FILE_PATH(p)", "[C:/proj/src/]"},
      {main, "ZOP:FILE:FILE_PATH_SUBDIR(p)", "[C:/proj/src/]"},
      {main, "ZOP:FILE:FILE_SUBDIR(p)", "[main.zop]"},
      {main, "ZOP:FILE:FILE_NAME(p)", "[main]"},
      {main, "ZOP:FILE:FILE_EXT(p)", "[.zop]"},
      {main, "ZOP:FILE:FILE_NAME_EXT(p)", "[main.zop]"},
      {main, "ZOP:FILE:FILE_DRIVE(p)", "[C:]"},
      {folder, "ZOP:FILE:FILE_PATH_SUBDIR(p)", "[C:/proj/]"},
      {folder, "ZOP:FILE:FILE_SUBDIR(p)", "[src]"},
      {"$p :: STREAM = \"C:\\\\a\\\\\\\\b\\\\c.txt\"$\n", "ZOP:FILE:FILE_UNIX(p)", "[C:/a/b/c.txt]"},
      {"", R"(ZOP:FILE:FILE_DOS("C:/a//b"))", "[C:\\a\\b]"},
      {"", R"(ZOP:FILE:FILE_EXT("README"))", "[]"},
      {home, "ZOP:FILE:FILE_DRIVE(p)", "[]"},
      {home, "ZOP:FILE:FILE_ROOT(p)", "[/home/u/x.txt]"},
      {home, "ZOP:FILE:FILE_PATH(p)", "[/home/u/]"},
      {"", R"(ZOP:FILE:FILE_REL_PATH("C:/a/b/main.zop", "C:/a/c/x.txt"))", "[../c/x.txt]"},
      {"", R"(ZOP:FILE:FILE_REL_PATH("C:/a/b/", "C:/a/b/out"))", "[./out/]"},
      {"", R"(ZOP:FILE:FILE_REL_PATH("C:/a/b/c/", "C:/a/"))", "[../../]"},
      {"", R"(ZOP:FILE:FILE_REL_PATH("C:/a", "c:/A"))", "[.]"},
      {"", R"(ZOP:FILE:FILE_REL_PATH("D:/x", "C:/y/z.txt"))", "[C:/y/z.txt]"},
      {"", R"(ZOP:FILE:FILE_REL_PATH("C:/a/data.old", "C:/a/x"))", "[./x/]"},
      {"", R"(ZOP:FILE:FILE_REL_PATH("/home/u/p/main.zop", "/home/u/q/x.txt"))", "[../q/x.txt]"},
      // No message of its own: the run ends as a failure nothing reported.
      {"$e :: STREAM$\n", "ZOP:FILE:FILE_NAME(e)", "", "ERR_EXEC_ENVIRON_FATAL_1", "Fatal error: Internal error. "},
  };
  for (const Row& row : rows)
    Check(row);
}

} // namespace
} // namespace zop
