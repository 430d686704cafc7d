// zopGen starting programs: each row assigns one shell built-in to the STREAM r and
// writes "[r]" into out.txt, or fails with one message. No shell ever reads the text.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zop {
namespace {

using test::Messages;
using test::ProgramResult;
using test::Quote;
using test::ZopGenPath;

enum class Install { WithTemp, WithoutTemp, Unset };

struct Row {
  std::string setup; // lines before the call
  std::string call;
  std::string expected;      // out.txt, when symbol is empty
  std::string symbol = "";   // the one message of a failing run
  std::string message = "";  // parts of its text in order, split at "*"; "<install>" stands for the folder
  Install install = Install::WithTemp;
  bool utf8 = false; // out.txt needs UTF-8, which the run warns about
};

class ZopGenShell : public ::testing::Test {
protected:
  ZopGenShell() { std::filesystem::create_directories(dir / "work"); }

  // body between the MAIN script's declaration lines, run in work/.
  ProgramResult RunMain(const std::string& body, Install install = Install::WithTemp,
                        const std::string& launcher = "") {
    const std::string declaration = "MAIN m()$\n";
    test::WriteBytes(work("m.zop"), "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN " + declaration +
                                        "$d :: ZOP:DIRECTORY$\n" + body + "$END " + declaration +
                                        "$END ZOP VERSION=\"1.0.0\"$\n");
    if (install == Install::WithoutTemp)
      std::filesystem::remove(dir / "install/TEMP");
    else
      std::filesystem::create_directories(dir / "install/TEMP");
    std::string environment = "env -u zopgen_logfile -u zopgen_statfile -u ZOP_INSTALL_DIR zop_regression_test=yes";
    if (install != Install::Unset)
      environment += " ZOP_INSTALL_DIR=" + Quote(dir / "install");
    return test::RunShell("cd " + Quote(dir / "work") + " && " + environment + " " +
                          (launcher.empty() ? "" : Quote(std::string(LAUNCHER_DIR) + "/" + launcher) + " ") +
                          Quote(ZopGenPath()) + " m.zop -zop_overwrite=yes </dev/null");
  }

  void Check(const Row& row) {
    SCOPED_TRACE(row.setup + row.call);
    std::filesystem::remove(work("out.txt"));
    const ProgramResult run = RunMain(row.setup + "$r :: STREAM = " + row.call +
                                          "$\n$d:FILE(\"out.txt\") = \"[$r$]\"$\n",
                                      row.install);
    if (!row.symbol.empty()) {
      EXPECT_EQ(run.exitCode, 1) << run.output;
      EXPECT_EQ(Messages(run.output), std::vector<std::string>{row.symbol}) << run.output;
      std::string message = row.message;
      if (const std::size_t at = message.find("<install>"); at != std::string::npos)
        message.replace(at, 9, dir / "install");
      std::size_t found = 0;
      for (std::size_t from = 0; from <= message.size() && found != std::string::npos;) {
        const std::size_t star = std::min(message.find('*', from), message.size());
        found = run.output.find(message.substr(from, star - from), found);
        from = star + 1;
      }
      EXPECT_NE(found, std::string::npos) << message << "\n" << run.output;
      EXPECT_FALSE(std::filesystem::exists(work("out.txt")));
    } else {
      // A MAIN script writes its files in ANSI and says so when a text needs UTF-8.
      EXPECT_EQ(run.exitCode, row.utf8 ? 2 : 0) << run.output;
      EXPECT_EQ(Messages(run.output),
                row.utf8 ? std::vector<std::string>{"WARN_EXEC_SCRIPT_FILE_16"} : std::vector<std::string>{})
          << run.output;
      EXPECT_EQ(test::ReadBytes(work("out.txt")), row.expected) << run.output;
    }
    // Nothing a program was meant to do through a shell happened, and no exchange file
    // stayed behind.
    for (const char* name : {"pwned", "X"})
      EXPECT_FALSE(std::filesystem::exists(work(name))) << name;
    if (std::filesystem::exists(dir / "install/TEMP")) {
      EXPECT_TRUE(std::filesystem::is_empty(dir / "install/TEMP"));
    }
  }

  std::string work(const std::string& name) const { return dir / ("work/" + name); }

  test::TempDir dir;
};

TEST_F(ZopGenShell, Calls) {
  const Row rows[] = {
      {"", R"(ZOP:SHELL:CMD_LINE("/bin/sh", "-c ""exit 3"""))", "[3]"},
      {"", R"(ZOP:SHELL:CMD_LINE("\\bin\\sh", "-c ""exit 4"""))", "[4]"},
      {"$a :: STREAM = \"x; touch pwned | cat\"$\n", R"(ZOP:SHELL:CMD_LINE("/bin/echo", a))", "[0]"},
      {"", R"(ZOP:SHELL:CMD_LINE("/bin/sh", "-c ""kill -9 $$$$"""))", "[137]"},
      {"", R"(ZOP:SHELL:CMD_EXEC("echo", "a;b | cat > X", ""))", "[a;b | cat > X\n]"},
      // The text goes out and comes back as UTF-8; out.txt is in ANSI where it can be.
      {"$t :: STREAM = \"h\xC3\xA9llo\\n\"$\n", R"(ZOP:SHELL:CMD_EXEC("cat", "", t))", "[h\xE9llo\n]"},
      {"$t :: STREAM = \"\xC4\x81\xF0\x9F\x98\x80\"$\n", R"(ZOP:SHELL:CMD_EXEC("cat", "", t))",
       "[\xC4\x81\xF0\x9F\x98\x80]", "", "", Install::WithTemp, true},
      {"", R"(ZOP:SHELL:CMD_EXEC("true", "", ""))", "[]"},
      {"", R"(ZOP:SHELL:CMD_EXEC("/bin/sh", "-c ""cat; exit 5""", 42))", "[42]"},
      {"", R"(ZOP:SHELL:CMD_EXEC("true", "", ""))", "", "ERR_EXEC_SCRIPT_FILE_10",
       "\nFile StdOutput - <install>/TEMP/OUTPUT-$*$ can not be overwritten: No such file or directory\n",
       Install::WithoutTemp},
      {"", R"(ZOP:SHELL:CMD_EXEC("true", "", ""))", "", "ERR_EXEC_ENVIRON_VAR_1",
       "Environment Variable Has Wrong Value ( ZOP_INSTALL_DIR =  )", Install::Unset},
      {"", R"(ZOP:SHELL:CMD_EXEC("/no/such/prog", "", "in"))", "", "ERR_EXEC_ENVIRON_FATAL_1",
       "\nFatal error: /no/such/prog: No such file or directory\n"},
      {"", R"(ZOP:SHELL:CMD_EXEC("no-such-prog", "", ""))", "", "ERR_EXEC_ENVIRON_FATAL_1",
       "\nFatal error: no-such-prog: No such file or directory\n"},
      {"", R"(ZOP:SHELL:CMD_LINE("/no/such/prog", ""))", "", "ERR_EXEC_ENVIRON_FATAL_1",
       "\nFatal error: /no/such/prog: No such file or directory\n"},
      {"", R"(ZOP:SHELL:EXECUTE("\\no\\such\\prog", ""))", "", "ERR_EXEC_ENVIRON_FATAL_1",
       "\nFatal error: /no/such/prog: No such file or directory\n"},
      {"", R"(ZOP:SHELL:CMD_REDIRECT("/no/such/prog", "", "", "", ""))", "", "ERR_EXEC_ENVIRON_FATAL_1",
       "\nFatal error: /no/such/prog: No such file or directory\n"},
      {"", R"(ZOP:SHELL:CMD_REDIRECT("true", "", "", "nodir/o.txt", ""))", "", "ERR_EXEC_SCRIPT_FILE_10",
       "\nFile StdOutput - nodir/o.txt can not be overwritten: No such file or directory\n"},
      {"", R"(ZOP:SHELL:CMD_LINE("a", "b", "c"))", "", "ERR_DECL_SCRIPT_MACRO_2"},
      {"", R"(ZOP:SHELL:CMD_EXEC("cat", ""))", "", "ERR_DECL_SCRIPT_MACRO_2"},
  };
  for (const Row& row : rows)
    Check(row);
}

TEST_F(ZopGenShell, RedirectConnectsTheNamedFiles) {
  test::WriteBytes(work("in.txt"), "line 1\r\nh\xC3\xA9\n");
  test::WriteBytes(work("o.txt"), "an older and longer content");
  const std::string call = R"(ZOP:SHELL:CMD_REDIRECT("/bin/sh", "-c ""cat; echo err >&2""", )";
  ProgramResult run = RunMain("$" + call + R"("in.txt", "o.txt", "e.txt")$)" + "\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(test::ReadBytes(work("o.txt")), "line 1\r\nh\xC3\xA9\n");
  EXPECT_EQ(test::ReadBytes(work("e.txt")), "err\n");

  // Empty operands: the streams are /dev/null, and the program still runs to its end.
  run = RunMain("$" + call + R"("", "", "")$)" + "\n$" +
                R"(ZOP:SHELL:CMD_REDIRECT("/bin/sh", "-c ""echo ran > ran.txt""", "", "", ""))" + "$\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(test::ReadBytes(work("ran.txt")), "ran\n");

  std::filesystem::remove(work("in.txt"));
  std::filesystem::remove(work("e.txt"));
  run = RunMain("$" + call + R"("in.txt", "o2.txt", "e.txt")$)" + "\n");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(Messages(run.output), std::vector<std::string>{"ERR_EXEC_SCRIPT_FILE_15"}) << run.output;
  EXPECT_NE(run.output.find("\nFile StdInput - in.txt can not be read: No such file or directory\n"), std::string::npos)
      << run.output;
  EXPECT_FALSE(std::filesystem::exists(work("o2.txt")));
  EXPECT_FALSE(std::filesystem::exists(work("e.txt")));
}

TEST_F(ZopGenShell, ExecuteLeavesTheProgramRunningAfterTheRun) {
  // The shell records its pid, then becomes the sleeping program.
  ProgramResult run = RunMain(
      "$r :: STREAM = " R"(ZOP:SHELL:EXECUTE("/bin/sh", "-c ""echo $$$$ > pid.txt; exec /bin/sleep 60"""))" "$\n"
      "$d:FILE(\"out.txt\") = \"[$r$]\"$\n");
  // zopGen has ended and nothing holds its standard output open.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(test::ReadBytes(work("out.txt")), "[0]");
  std::string pid;
  while ((pid = test::ReadBytes(work("pid.txt"))).empty() || pid.back() != '\n')
    ::usleep(1000);
  const pid_t sleeper = std::stoi(pid);
  std::string name;
  // The shell may still be turning into sleep.
  while ((name = test::ReadBytes("/proc/" + std::to_string(sleeper) + "/comm")) != "sleep\n" && !name.empty())
    ::usleep(1000);
  EXPECT_EQ(name, "sleep\n");
  ::kill(sleeper, SIGKILL);
}

// An interrupt while CMD_EXEC waits for its program removes both exchange files and ends
// zopGen as the signal does. The program, in a session of its own, is ended here.
TEST_F(ZopGenShell, InterruptDuringExecRemovesTheExchangeFiles) {
  for (const int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    std::filesystem::remove(work("pids.txt"));
    std::atomic<bool> ended{false};
    ProgramResult run;
    // The shell records its pid and its parent's, zopGen's, then becomes the sleeper.
    std::thread zopGen([&] {
      run = RunMain("$r :: STREAM = " R"(ZOP:SHELL:CMD_EXEC("/bin/sh", )"
                    R"("-c ""echo $$$$ $$PPID > pids.txt; exec /bin/sleep 30""", "input"))" "$\n");
      ended = true;
    });
    std::string pids;
    while (!ended && ((pids = test::ReadBytes(work("pids.txt"))).empty() || pids.back() != '\n'))
      ::usleep(1000);
    pid_t sleeper = -1, generator = -1;
    std::istringstream(pids) >> sleeper >> generator;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "install/TEMP"))
      names.push_back(entry.path().filename().string().substr(0, 7));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"INPUT-$", "OUTPUT-"}));
    if (generator > 0)
      ::kill(generator, signalNumber);
    zopGen.join();
    if (sleeper > 0)
      ::kill(sleeper, SIGKILL);
    EXPECT_EQ(run.exitCode, 128 + signalNumber) << run.output;
    EXPECT_TRUE(std::filesystem::is_empty(dir / "install/TEMP"));
  }
}

TEST_F(ZopGenShell, UnderTheEditorOnlyRecordsReachStandardOutput) {
  const ProgramResult run = RunMain("$r :: STREAM = " R"(ZOP:SHELL:CMD_EXEC("echo", "child-output", ""))" "$\n"
                                    "$c :: STREAM = " R"(ZOP:SHELL:CMD_LINE("/bin/echo", "child-line"))" "$\n",
                                    Install::WithTemp, "zopEdit");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::vector<test::Record> records;
  EXPECT_TRUE(test::ParseRecords(test::DecodeUtf16Le(run.output), records)) << run.output;
  EXPECT_EQ(run.output.find("child-"), std::string::npos);
}

} // namespace
} // namespace zop
