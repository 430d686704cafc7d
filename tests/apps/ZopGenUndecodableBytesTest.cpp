// Text from outside that is no valid UTF-8 leaves zopGen as the same bytes: an answer on
// standard input, an argument, an environment value, a data file, the clipboard file, a
// program's output. Each row writes one such text into a file that is compared byte for
// byte; no encoded surrogate (ED A0..BF xx) is made on the way.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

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

const std::string kAnswer = "bad \xFF\xFE end";
const std::string kArgumentValue = "a\xFF\xFE";     // "who=" before it on the command line
const std::string kInstallFolder = "inst\xFF";      // ZOP_INSTALL_DIR, below the test folder
// Read as UTF-8 by their mark or by the guess, yet holding bytes that make no character:
// stray bytes, an encoded surrogate, an overlong form.
const std::string kMarkedData = "\xEF\xBB\xBF" "bad \xFF\xFE end";
const std::string kGuessedData = "caf\xC3\xA9 \xED\xB3\xBF \xE0\x80\x80";

// An ASCII script: its files are ANSI, and a text that the code page cannot hold goes out
// as UTF-8 with WARN_EXEC_SCRIPT_FILE_16.
std::string Main(const std::string& body) {
  return "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN MAIN m(#who::STREAM)$\n$d :: ZOP:DIRECTORY$\n"
         "$r :: STREAM$\n" +
         body + "\n$END MAIN m(#who::STREAM)$\n$END ZOP VERSION=\"1.0.0\"$\n";
}

class ZopGenUndecodableBytes : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(dir / (kInstallFolder + "/TEMP"));
    test::WriteBytes(dir / "marked.txt", kMarkedData);
    test::WriteBytes(dir / "guessed.txt", kGuessedData);
    test::WriteBytes(dir / "ansi.txt", kAnswer);
    test::WriteBytes(dir / "answer.txt", kAnswer + "\n");
    test::WriteBytes(dir / "Lines.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n"
                                        "::Lines = ::LIST{ line::LINE{ name::IDENTIFIER '=' rest::STREAM{} } }\n"
                                        "$\n$END ZOP VERSION=\"1.0.0\"$\n");
    test::WriteBytes(dir / "lines.txt", "\xEF\xBB\xBFone = " + kAnswer + "\ntwo = " + kGuessedData + "\n");
  }

  ProgramResult Run(const std::string& body, const std::string& launcher = "") {
    test::WriteBytes(dir / "m.zop", Main(body));
    test::WriteBytes(dir / "clip.txt", kAnswer);
    const std::string environment = "env -u zopgen_logfile -u zopgen_statfile zop_regression_test=yes "
                                    "ZOP_CLIPBOARD_FILE=clip.txt ZOP_INSTALL_DIR=" +
                                    Quote(dir / kInstallFolder);
    return test::RunShell("cd " + Quote(dir.path()) + " && " + environment + " " +
                          (launcher.empty() ? "" : Quote(std::string(LAUNCHER_DIR) + "/" + launcher) + " ") +
                          Quote(ZopGenPath()) + " m.zop " + Quote("who=" + kArgumentValue) +
                          " -zop_overwrite=yes <answer.txt");
  }

  test::TempDir dir;
};

TEST_F(ZopGenUndecodableBytes, TextFromOutsideGoesOutByteForByte) {
  const std::string install = dir / kInstallFolder;
  const struct {
    const char* what;
    std::string body;
    std::string file; // compared with expected
    std::string expected;
    bool switched; // the ANSI file went out as UTF-8
  } rows[] = {
      {"answer", "$r = ZOP:GENERATION:USER_INPUT(\"Name?\")$\n$d:FILE(\"out.txt\") = r$", "out.txt", kAnswer,
       true},
      {"parameter", "$d:FILE(\"out.txt\") = \"[$who$]\"$", "out.txt", "[" + kArgumentValue + "]", true},
      {"argument", "$r = ZOP:GENERATION:ARGUMENT:VALUE(2)$\n$d:FILE(\"out.txt\") = r$", "out.txt",
       "who=" + kArgumentValue, true},
      {"environment", "$r = ZOP:GENERATION:ZOP_INSTALL_DIR()$\n$d:FILE(\"out.txt\") = r$", "out.txt", install, true},
      {"file name", "$d:FILE(who) = \"named\"$", kArgumentValue, "named", false},
      {"data file with a mark", "$r = d:FILE(\"marked.txt\")$\n$d:FILE(\"out.txt\") = r$", "out.txt", kAnswer, true},
      {"guessed data file", "$r = d:FILE(\"guessed.txt\")$\n$d:FILE(\"out.txt\") = r$", "out.txt", kGuessedData,
       true},
      {"data file lines", "$::Lines :: ZOP:TYPE = d:FILE(\"Lines.zdt\")$\n$data :: Lines = d:FILE(\"lines.txt\")$\n"
                          "$BEGIN ALL data$\n$r += \"$data:line:name$ [$data:line:rest$]\\n\"$\n$END ALL data$\n"
                          "$d:FILE(\"out.txt\") = r$",
       "out.txt", "one [" + kAnswer + "]\ntwo [" + kGuessedData + "]\n", true},
      // No UTF-8: ANSI on the way in, so the ANSI file has the bytes again.
      {"ANSI data file", "$r = d:FILE(\"ansi.txt\")$\n$d:FILE(\"out.txt\") = r$", "out.txt", kAnswer, false},
      {"clipboard in", "$r = ZOP:CLIPBOARD:GET_TEXT()$\n$d:FILE(\"out.txt\") = r$", "out.txt", kAnswer, true},
      {"clipboard out", "$r = ZOP:GENERATION:USER_INPUT(\"Name?\")$\n$ZOP:CLIPBOARD:SET_TEXT(r)$", "clip.txt",
       kAnswer, false},
      {"program output", "$r = ZOP:SHELL:CMD_EXEC(\"cat\", \"guessed.txt\", \"\")$\n$d:FILE(\"out.txt\") = r$",
       "out.txt", kGuessedData, true},
      {"program argument", "$r = ZOP:SHELL:CMD_EXEC(\"printf\", \"%s-%s $who$ $who$\", \"\")$\n"
                           "$d:FILE(\"out.txt\") = r$",
       "out.txt", kArgumentValue + "-" + kArgumentValue, false},
      {"program input", "$r = ZOP:GENERATION:USER_INPUT(\"Name?\")$\n$r = ZOP:SHELL:CMD_EXEC(\"cat\", \"\", r)$\n"
                        "$d:FILE(\"out.txt\") = r$",
       "out.txt", kAnswer, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove(dir / row.file);
    const ProgramResult run = Run(row.body);
    EXPECT_EQ(run.exitCode, row.switched ? 2 : 0) << run.output;
    EXPECT_EQ(Messages(run.output),
              row.switched ? std::vector<std::string>{"WARN_EXEC_SCRIPT_FILE_16"} : std::vector<std::string>{})
        << run.output;
    EXPECT_EQ(test::ReadBytes(dir / row.file), row.expected) << run.output;
  }
}

// Shown on the console, the answer has its bytes; in the editor's UTF-16 records each
// stray byte stays the unit that stands for it.
TEST_F(ZopGenUndecodableBytes, ConsoleAndRecordsShowTheAnswer) {
  const std::string body = "$r = ZOP:GENERATION:USER_INPUT(\"Name?\")$\n$ZOP:GENERATION:USER_OUTPUT(r)$";
  const ProgramResult console = Run(body);
  EXPECT_EQ(console.exitCode, 0) << console.output;
  EXPECT_NE(console.output.find("\n" + kAnswer), std::string::npos) << console.output;

  const ProgramResult editor = Run(body, "zopEdit");
  std::vector<test::Record> records;
  ASSERT_TRUE(test::ParseRecords(test::DecodeUtf16Le(editor.output), records)) << editor.output;
  bool shown = false;
  for (const test::Record& record : records)
    shown = shown || record.text == u"bad \xDCFF\xDCFE end";
  EXPECT_TRUE(shown);
}

} // namespace
} // namespace zop
