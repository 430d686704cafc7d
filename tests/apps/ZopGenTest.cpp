// zopGen as a user and as the editor see it: started by a shell or a launcher named like
// a parent program, without a terminal.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace zop {
namespace {

using test::ProgramResult;
using test::Quote;
using test::ZopGenPath;
using test::Record;


const std::string kSummaryBar(78, '=');

std::string Summary(int warnings, int errors) {
  std::string line = "Warnings: " + std::to_string(warnings) + " Errors: " + std::to_string(errors);
  line.resize(78, ' ');
  return kSummaryBar + "\n" + line + "\n" + kSummaryBar + "\n";
}

std::string Banner(const std::string& executable) {
  return "\nzopGen - template-driven text generator\n\n"
         "zopGen - Version 1.17.0 Build(3872) on Tue May 05 16:30:00 2020\n"
         "       - Executable " + executable + "\n";
}

const std::string kPrompt = "\n\n\t\t\t\tPlease press [Enter] to continue!\n";

class ZopGen : public ::testing::Test {
protected:
  void SetUp() override {
    test::WriteBytes(dir / "m.zop", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN MAIN m()$\ntext\n$END MAIN m()$\n"
                                    "$END ZOP VERSION=\"1.0.0\"$\n");
  }

  // Runs zopGen in the fixture folder; environment is "NAME=value ..." or "".
  ProgramResult Run(const std::string& arguments, const std::string& environment = "",
                    const std::string& launcher = "", const std::string& folder = "") {
    std::string command = "cd " + Quote(folder.empty() ? dir.path() : folder) + " && env -u TZ -u zopgen_logfile -u "
                          "zopgen_statfile -u zop_regression_test -u zopgen_testdif -u zopgen_merge -u zopgen_first "
                          "-u zopgen_ptype -u zopgen_runextended " + environment + " ";
    if (!launcher.empty())
      command += Quote(std::string(LAUNCHER_DIR) + "/" + launcher) + " ";
    return test::RunShell(command + Quote(ZopGenPath()) + " " + arguments);
  }

  test::TempDir dir;
};

TEST_F(ZopGen, WithoutMainScriptShowsUsage) {
  const std::string expected =
      Banner(ZopGenPath()) +
      "\nPlease run zopGen.exe by double click on a ZOP main script file *.zop.\n"
      "zopEdit.exe is used to create and edit ZOP main script files *.zop as part of zopEdit "
      "projects.\n" + kPrompt;
  for (const char* arguments : {"", "''"}) {
    for (const char* environment : {"", "TZ=UTC"}) {
      SCOPED_TRACE(std::string(arguments) + " " + environment);
      ProgramResult run = Run(arguments, environment);
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.output, expected);
    }
  }
}

TEST_F(ZopGen, RejectsBadCommandLines) {
  struct Case {
    const char* arguments;
    const char* symbol;
    const char* named;
  };
  const Case cases[] = {
      {"m.zop a", "ERR_EXEC_COMMAND_ARG_11", "\"a\""},
      {"m.zop =1", "ERR_EXEC_COMMAND_ARG_11", "\"=1\""},
      {"m.zop a=", "ERR_EXEC_COMMAND_ARG_11", "\"a=\""},
      {"m.zop -zop_overwrite=yes a=1", "ERR_EXEC_COMMAND_ARG_12", "\"a=1\""},
      {"m.zop -zop_overwrite=yes a=1 b", "ERR_EXEC_COMMAND_ARG_11", "\"b\""},
      {"m.zop -zop_hidden=maybe", "ERR_EXEC_COMMAND_ARG_14", "\"-zop_hidden=maybe\""},
      {"m.zop -zop_hidden=Yes", "ERR_EXEC_COMMAND_ARG_14", "\"-zop_hidden=Yes\""},
      {"m.zop -zop_Overwrite=yes", "ERR_EXEC_COMMAND_ARG_13", "\"-zop_Overwrite=yes\""},
      {"m.zop -zop_colour=red", "ERR_EXEC_COMMAND_ARG_13", "\"-zop_colour=red\""},
      {"m.zop -overwrite", "ERR_EXEC_COMMAND_ARG_21", "-overwrite"},
      {"m.zop -overwrite=yes", "ERR_EXEC_COMMAND_ARG_21", "-overwrite"},
      {"x.txt", "ERR_EXEC_COMMAND_ARG_1", "/x.txt\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    ProgramResult run = Run(c.arguments);
    EXPECT_EQ(run.exitCode, 1);
    std::size_t first = run.output.find("ERROR: ");
    ASSERT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ERROR: ", first + 1), std::string::npos) << run.output;
    EXPECT_EQ(run.output.compare(first + 7, std::string(c.symbol).size() + 1,
                                 std::string(c.symbol) + "\n"), 0) << run.output;
    EXPECT_NE(run.output.find(c.named, first), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(Summary(0, 1)), std::string::npos) << run.output;
  }

  ProgramResult x = Run("x.txt");
  EXPECT_NE(x.output.find("       - Main Script: " + dir.path() + "/x.txt\n\n"), std::string::npos);

  ProgramResult a = Run("m.zop a");
  EXPECT_NE(a.output.find("\nERROR: ERR_EXEC_COMMAND_ARG_11\nArgument \"a\" is not of valid format. "
                          "Please use \"name=value\" or \"-zop_name=value\".\n\n\n^\n"
                          "At line -1 of Unknown \n\n"),
            std::string::npos) << a.output;
}

TEST_F(ZopGen, MissingScriptAndFolder) {
  ProgramResult run = Run("nodir/m.zop");
  EXPECT_EQ(run.exitCode, 1);
  std::size_t missing = run.output.find("ERR_EXEC_SCRIPT_FILE_1\n");
  std::size_t folder = run.output.find("ERR_EXEC_SCRIPT_FILE_5\n");
  ASSERT_NE(missing, std::string::npos) << run.output;
  ASSERT_NE(folder, std::string::npos) << run.output;
  EXPECT_LT(missing, folder);
  EXPECT_NE(run.output.find("Directory " + dir.path() + "/nodir does not exist"), std::string::npos);
  EXPECT_NE(run.output.find(Summary(0, 2)), std::string::npos);

  test::WriteBytes(dir / "empty.zop", "");
  EXPECT_NE(Run("empty.zop").output.find("ERR_EXEC_SCRIPT_FILE_8\n"), std::string::npos);
}

TEST_F(ZopGen, AcceptedCommandLine) {
  ProgramResult run = Run("m.zop a=b=c '' -zop_overwrite=no");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("       - Main Script: " + dir.path() + "/m.zop\n\n"), std::string::npos);
  EXPECT_NE(run.output.find(Summary(0, 0)), std::string::npos);
  EXPECT_EQ(run.output.find("Please press"), std::string::npos); // no message, no pause
}

TEST_F(ZopGen, EnvironmentParameters) {
  ProgramResult wrong = Run("m.zop", "zopgen_logfile=maybe");
  EXPECT_EQ(wrong.exitCode, 1);
  std::size_t message = wrong.output.find("Environment Variable Has Wrong Value ( zopgen_logfile = maybe )");
  ASSERT_NE(message, std::string::npos) << wrong.output;
  EXPECT_LT(message, wrong.output.find("zopGen - Version"));
  struct stat st;
  EXPECT_EQ(::stat((dir / "LogFiles/m.zop.log.txt").c_str(), &st), 0); // a rejected value leaves it on

  ::system(("rm -rf " + Quote(dir / "LogFiles")).c_str());
  EXPECT_EQ(Run("m.zop").exitCode, 0);
  EXPECT_NE(::stat((dir / "LogFiles").c_str(), &st), 0);
  EXPECT_EQ(Run("m.zop", "ZOPGEN_LOGFILE=YES").exitCode, 0);
  EXPECT_EQ(::stat((dir / "LogFiles/m.zop.log.txt").c_str(), &st), 0);

  ProgramResult ptype = Run("m.zop", "zopgen_ptype=VC6");
  EXPECT_EQ(ptype.exitCode, 1);
  EXPECT_NE(ptype.output.find("ERR_EXEC_ENVIRON_VAR_1"), std::string::npos);
  for (const char* accepted : {"zopgen_ptype=vc6", "zopgen_first=xyz"})
    EXPECT_EQ(Run("m.zop", accepted).exitCode, 0) << accepted;
}

// Every setting read from the environment says a wrong value on the console before the
// banner, fails the run, and the message reaches the run log although it came before it.
TEST_F(ZopGen, EveryEnvironmentSettingSaysAWrongValue) {
  struct Case {
    const char* environment;
    const char* name;
    const char* shown; // yes/no values are shown lower-cased, choices as given
  };
  const Case cases[] = {
      {"zopgen_testdif=maybe", "zopgen_testdif", "maybe"},
      {"zopgen_merge=1", "zopgen_merge", "1"},
      {"zopgen_ptype=VC6", "zopgen_ptype", "VC6"},
      {"zopgen_ptype=./Run.log", "zopgen_ptype", "./Run.log"},
      {"zopgen_runextended=on", "zopgen_runextended", "on"},
      {"zopgen_logfile=./Run.log", "zopgen_logfile", "./run.log"},
      {"ZOPGEN_LOGFILE=Maybe", "zopgen_logfile", "maybe"},
      {"zopgen_logfile=", "zopgen_logfile", ""},
      {"zopgen_statfile=./Run.log", "zopgen_statfile", "./run.log"},
      {"zop_regression_test=True", "zop_regression_test", "true"},
  };
  const std::string log = dir / "LogFiles/m.zop.log.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    ::system(("rm -rf " + Quote(dir / "LogFiles") + " " + Quote(dir / "StatFiles")).c_str());
    const std::string name = c.name;
    // A wrong zopgen_logfile leaves the log on; the others ask for it.
    ProgramResult run = Run("m.zop", std::string(c.environment) + (name == "zopgen_logfile" ? "" : " zopgen_logfile=yes"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(test::Messages(run.output), std::vector<std::string>{"ERR_EXEC_ENVIRON_VAR_1"}) << run.output;
    const std::string message =
        "\nERROR: ERR_EXEC_ENVIRON_VAR_1\nEnvironment Variable Has Wrong Value ( " + name + " = " + c.shown + " )\n";
    EXPECT_EQ(run.output.compare(0, message.size(), message), 0) << run.output;
    EXPECT_NE(run.output.find(Summary(0, 1)), std::string::npos) << run.output;

    const std::string logText = test::ReadBytes(log);
    std::string logged = "ERROR: ERR_EXEC_ENVIRON_VAR_1\r\nEnvironment Variable Has Wrong Value ( " + name + " = " +
                         c.shown + " )\r\n";
    const std::size_t at = logText.find(logged);
    EXPECT_NE(at, std::string::npos) << logText;
    EXPECT_LT(logText.find("Created: "), at);
    EXPECT_LT(at, logText.find("Parsing File m.zop")) << logText;
    struct stat st;
    EXPECT_EQ(::stat((dir / "StatFiles/m.zop.stat.txt").c_str(), &st) == 0, name == "zopgen_statfile");
    EXPECT_NE(::stat((dir / "Run.log").c_str(), &st), 0); // a value is never a file name
  }

  for (const char* accepted : {"zopgen_testdif=No zopgen_merge=YES zopgen_runextended=no zopgen_ptype=vc2008 "
                               "zopgen_first=./Run.log zopgen_logfile=No zopgen_statfile=NO zop_regression_test=no",
                               "zopgen_ptype=vc6 zopgen_first= zop_regression_test=YES"}) {
    SCOPED_TRACE(accepted);
    ProgramResult run = Run("m.zop", accepted);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(test::Messages(run.output).empty()) << run.output;
  }

  // To the editor: one error record, before the banner's.
  ProgramResult edit = Run("m.zop", "zopgen_logfile=./Run.log", "zopEdit");
  EXPECT_EQ(edit.exitCode, 1);
  std::vector<Record> records;
  ASSERT_TRUE(test::ParseRecords(test::DecodeUtf16Le(edit.output), records)) << edit.output;
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[0].fields[0], u"1");
  EXPECT_EQ(records[0].fields[3], u"-100101");
  EXPECT_EQ(records[0].fields[4], u"ERR_EXEC_ENVIRON_VAR_1");
  EXPECT_NE(records[0].text.find(u"Environment Variable Has Wrong Value ( zopgen_logfile = ./run.log )"),
            std::u16string::npos);
}

TEST_F(ZopGen, LogAndStatisticsFiles) {
  ProgramResult run = Run("m.zop", "zopgen_logfile=yes zopgen_statfile=yes");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string log = test::ReadBytes(dir / "LogFiles/m.zop.log.txt");
  const std::string logHead = "LogFile " + dir.path() + "/LogFiles/m.zop.log.txt. \r\nCreated: ";
  // The 24-character time, an empty line, then the run.
  const std::string afterTime = "\r\n\r\n\r\nParsing File m.zop\r\n( " + dir.path() + "/m.zop )\r\n";
  const std::string parsed = "Main Script File Parsed Successfully. \r\n";
  const std::string tail = " seconds.\r\n\r\n\r\n" + std::string(77, '/') + "\r\n";
  ASSERT_GT(log.size(), logHead.size() + 24 + afterTime.size() + tail.size()) << log;
  EXPECT_EQ(log.substr(0, logHead.size()), logHead);
  EXPECT_EQ(log.substr(logHead.size() + 24, afterTime.size()), afterTime);
  EXPECT_NE(log.find(parsed), std::string::npos) << log;
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
  // The main script is read once.
  const std::string size = std::to_string(test::ReadBytes(dir / "m.zop").size());
  const std::string stat = test::ReadBytes(dir / "StatFiles/m.zop.stat.txt");
  const std::string statHead = "StatFile " + dir.path() + "/StatFiles/m.zop.stat.txt. \r\nCreated: ";
  EXPECT_EQ(stat.substr(0, statHead.size()), statHead);
  const std::string statBody = "\r\n\r\n" + std::string(10 - size.size(), ' ') + size + ",       read from file, " +
                               dir.path() + "/m.zop\r\n" + std::string(77, '/') + "\r\nTotal Bytes In:" +
                               std::string(11 - size.size(), ' ') + size + "\r\nTotalBytesOut:          0\r\n";
  EXPECT_EQ(stat.substr(statHead.size() + 24), statBody);
}

TEST_F(ZopGen, RegressionModeBannerIsTheSameEverywhere) {
  ProgramResult first = Run("m.zop a=1", "zop_regression_test=yes");
  ::mkdir((dir / "sub").c_str(), 0755);
  ProgramResult second = Run("../m.zop a=1", "zop_regression_test=yes", "", dir / "sub");
  const std::string banner = "\nzopGen - template-driven text generator\n\n"
                             "zopGen - Version 10.20.30 Build(9999) on Fri Jan 01 01:02:03 2100\n"
                             "       - Executable zopGen\n";
  EXPECT_EQ(first.output.substr(0, banner.size()), banner);
  EXPECT_EQ(second.output.substr(0, banner.size()), banner);
  // The main-script line keeps the folder; only a drive would go.
  EXPECT_NE(first.output.find("       - Main Script: " + dir.path() + "/m.zop\n"), std::string::npos);
}

TEST_F(ZopGen, RecordsForTheEditor) {
  for (const char* parent : {"zopEdit", "zopRobo", "zopVisualizer", "xzopEdit"}) {
    SCOPED_TRACE(parent);
    ProgramResult run = Run("m.zop a", "", parent);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_GE(run.output.size(), 2u);
    EXPECT_EQ(run.output.substr(0, 2), std::string("{\0", 2)); // no byte-order mark
    std::vector<Record> records;
    ASSERT_TRUE(test::ParseRecords(test::DecodeUtf16Le(run.output), records));
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records[0].fields[0], u"3");
    EXPECT_EQ(records[0].fields[1], u"16777215");

    int errors = 0;
    for (const Record& record : records) {
      if (record.fields[0] != u"1")
        continue;
      ++errors;
      const std::vector<std::u16string> expected = {
          u"1", u"255", u"0", u"-200111", u"ERR_EXEC_COMMAND_ARG_11",
          u"ZOP_Help_Fehlermeldung_ERR_EXEC_COMMAND_ARG_11.htm",
          u"{06EE4B38-6246-4278-9FEF-EEE09BAF4AEE}", u"-1", u"-1", u"<USERTYPENAME>", u"0", u"0"};
      EXPECT_EQ(record.fields, expected);
      EXPECT_EQ(static_cast<std::size_t>(record.count), record.text.size());
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(records.back().fields[0], u"3");
    EXPECT_EQ(records.back().fields[1], u"65535");
    EXPECT_NE(records.back().text.find(u"Errors: 1"), std::u16string::npos);
    for (const Record& record : records)
      EXPECT_EQ(record.text.find(u"Please press"), std::u16string::npos);
  }
  // The run log's announcement goes through the console writer: a record, no raw text.
  {
    ProgramResult run = Run("m.zop", "zopgen_logfile=yes", "zopEdit");
    std::vector<Record> records;
    ASSERT_TRUE(test::ParseRecords(test::DecodeUtf16Le(run.output), records)) << run.output;
    bool announced = false;
    for (const Record& record : records)
      announced = announced || record.text.find(u"Created Successful.") != std::u16string::npos;
    EXPECT_TRUE(announced);
    EXPECT_EQ(run.output.find("Created Successful."), std::string::npos);
  }
  for (const char* parent : {"ZOPEDIT", "zopEditor"}) {
    SCOPED_TRACE(parent);
    ProgramResult run = Run("m.zop a", "", parent);
    EXPECT_EQ(run.output.find('\0'), std::string::npos); // plain UTF-8 console text
    EXPECT_NE(run.output.find("ERROR: ERR_EXEC_COMMAND_ARG_11"), std::string::npos);
  }
}

} // namespace
} // namespace zop
