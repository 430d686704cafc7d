// zopGen asking its user and showing text: the answer comes from standard input, which
// the overwrite prompts share; whatever a run does not take stays for the next reader.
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
using test::Record;
using test::ZopGenPath;

std::string Main(const std::string& body) {
  return "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN MAIN m()$\n$d :: ZOP:DIRECTORY$\n" + body +
         "\n$END MAIN m()$\n$END ZOP VERSION=\"1.0.0\"$\n";
}

const std::string kAskAndShow = Main("$n :: STREAM = ZOP:GENERATION:USER_INPUT(\"Name?\")$\n"
                                     "$ZOP:GENERATION:USER_OUTPUT(n)$\n"
                                     "$d:FILE(\"out.txt\") = \"[$n$]\"$");

const std::string kLeftOver = "\n--- left: ";

class ZopGenUserIo : public ::testing::Test {
protected:
  // zopGen with input on a pipe (or, with fromFile, in a file); after it a cat shows what
  // it left of its standard input behind kLeftOver.
  ProgramResult Run(const std::string& script, const std::string& input, const std::string& overwrite = "yes",
                    bool fromFile = false, const std::string& launcher = "") {
    test::WriteBytes(dir / "m.zop", script);
    test::WriteBytes(dir / "in.txt", input);
    std::string command = "env -u zopgen_logfile -u zopgen_statfile zop_regression_test=yes ";
    if (!launcher.empty())
      command += Quote(std::string(LAUNCHER_DIR) + "/" + launcher) + " ";
    command += Quote(ZopGenPath()) + " m.zop -zop_overwrite=" + overwrite;
    const std::string group = "{ " + command + "; code=$?; printf '\\n--- left: '; cat; exit $code; }";
    return test::RunShell("cd " + Quote(dir.path()) + " && " +
                          (fromFile ? group + " <in.txt" : "cat in.txt | " + group));
  }

  test::TempDir dir;
};

TEST_F(ZopGenUserIo, AnswersFromStandardInput) {
  const struct {
    const char* what;
    std::string input;
    const char* overwrite;
    std::string out;  // in ANSI, as a MAIN script writes it
    std::string left; // what the run left of its input
    const char* shown; // after the question
  } cases[] = {
      {"CR LF", "Bob\r\nTail", "yes", "[Bob]", "Tail", "Bob"},
      {"UTF-8 and a control", "h\xC3\xA9llo\x01\nx", "yes", "[h\xE9llo]", "x", "h\xC3\xA9llo"},
      {"no line feed", "last", "yes", "[last]", "", "last"},
      {"empty", "", "yes", "[]", "", "No answer on standard input: an empty answer is taken."},
      {"after the start prompt", "\nBob\n", "no", "[Bob]", "", "Bob"},
  };
  for (bool fromFile : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (fromFile ? " from a file" : " from a pipe"));
      test::WriteBytes(dir / "out.txt", "old");
      const ProgramResult run = Run(kAskAndShow, c.input, c.overwrite, fromFile);
      EXPECT_EQ(test::ReadBytes(dir / "out.txt"), c.out) << run.output;
      const std::size_t left = run.output.rfind(kLeftOver);
      ASSERT_NE(left, std::string::npos) << run.output;
      EXPECT_EQ(run.output.substr(left + kLeftOver.size()), c.left) << run.output;
      // The question on a line of its own, then the answer as the output built-in shows it.
      const std::size_t question = run.output.find("\nName?\n");
      ASSERT_NE(question, std::string::npos) << run.output;
      EXPECT_NE(run.output.find(c.shown, question + 7), std::string::npos) << run.output;
      // The start prompt took its key before the question.
      EXPECT_EQ(run.output.find("This ZOP script might overwrite some files!") < question, *c.overwrite == 'n')
          << run.output;
    }
  }
}

TEST_F(ZopGenUserIo, TwoQuestionsTakeOneLineEach) {
  const std::string script = Main("$a :: STREAM = ZOP:GENERATION:USER_INPUT(\"A?\")$\n"
                                  "$b :: STREAM = ZOP:GENERATION:USER_INPUT(\"B?\")$\n"
                                  "$d:FILE(\"out.txt\") = \"[$a$|$b$]\"$");
  for (bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "from a file" : "from a pipe");
    const ProgramResult run = Run(script, "Ann\nBob\nCid\n", "yes", fromFile);
    EXPECT_EQ(test::ReadBytes(dir / "out.txt"), "[Ann|Bob]") << run.output;
    EXPECT_EQ(run.output.substr(run.output.rfind(kLeftOver) + kLeftOver.size()), "Cid\n") << run.output;
  }
}

// A wrong operand count is reported before anything is shown or read.
TEST_F(ZopGenUserIo, OperandsAndShownText) {
  const struct {
    const char* line;
    const char* symbol; // "" for a run that succeeds
    const char* shown; // after the question
  } cases[] = {
      {"$ZOP:GENERATION:USER_OUTPUT(42)$", "", "42"},
      {"$ZOP:GENERATION:USER_OUTPUT()$", "ERR_DECL_SCRIPT_MACRO_2", ""},
      {"$x :: STREAM = ZOP:GENERATION:USER_INPUT(\"a\", \"b\")$", "ERR_DECL_SCRIPT_MACRO_2", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ProgramResult run = Run(Main(c.line), "keep\n");
    EXPECT_EQ(run.exitCode, *c.symbol ? 1 : 0) << run.output;
    EXPECT_EQ(Messages(run.output), *c.symbol ? std::vector<std::string>{c.symbol} : std::vector<std::string>{})
        << run.output;
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
    EXPECT_EQ(run.output.substr(run.output.rfind(kLeftOver) + kLeftOver.size()), "keep\n") << run.output;
  }
}

// Under the editor the question is one prompt record and the shown text a plain one, both
// in yellow; nothing but records reaches standard output.
TEST_F(ZopGenUserIo, RecordsForTheEditor) {
  const ProgramResult run = Run(kAskAndShow, "Bob\n", "yes", false, "zopEdit");
  const std::string stream = run.output.substr(0, run.output.rfind(kLeftOver));
  std::vector<Record> records;
  ASSERT_TRUE(test::ParseRecords(test::DecodeUtf16Le(stream), records)) << stream;
  std::vector<const Record*> prompts;
  const Record* shown = nullptr;
  for (const Record& record : records) {
    if (record.fields[0] == u"0")
      prompts.push_back(&record);
    if (record.text == u"Bob")
      shown = &record;
  }
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0]->text, u"\nName?");
  EXPECT_EQ(prompts[0]->fields[1], u"65535");
  EXPECT_EQ(prompts[0]->fields[3], u"0");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->fields[0], u"3");
  EXPECT_EQ(shown->fields[1], u"65535");
  EXPECT_EQ(test::ReadBytes(dir / "out.txt"), "[Bob]");
}

} // namespace
} // namespace zop
