// zopGen's files end to end: finding the main script, overwrite questions answered on
// standard input, run log, statistics and whitespace dumps.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

using test::ProgramResult;
using test::Quote;
using test::Messages;
using test::ZopGenPath;


std::string Main(const std::string& body) {
  return "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN MAIN m()$\n" + body + "\n$END MAIN m()$\n$END ZOP VERSION=\"1.0.0\"$\n";
}


bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

class ZopGenRunFiles : public ::testing::Test {
protected:
  // zopGen in the fixture folder in regression mode; input is all of standard input.
  ProgramResult Run(const std::string& arguments, const std::string& input = "", const std::string& environment = "") {
    const std::string command = "cd " + Quote(dir.path()) +
                                " && env -u TZ -u zopgen_logfile -u zopgen_statfile zop_regression_test=yes " +
                                environment + " " + test::kEndHungRun + Quote(ZopGenPath()) + " " + arguments;
    return test::RunShell(input.empty() ? command + " </dev/null"
                                        : "printf '%s' " + Quote(input) + " | { " + command + "; }");
  }

  std::string Read(const std::string& name) const { return test::ReadBytes(dir / name); }

  test::TempDir dir;
};

const std::string kWritesNew = Main("$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"new\"$\n$d:FILE(\"out.txt\") = s$");

TEST_F(ZopGenRunFiles, OverwriteAnswers) {
  const struct {
    const char* what;
    const char* input;
    const char* overwrite;
    const char* text;
    int exitCode;
    const char* shown;    // "" or a text the run shows
    const char* notShown; // "" or a text the run does not show
  } cases[] = {
      {"ask, then no", "an", "no", "old", 0, "Do you agree to overwrite this file?", ""},
      {"ask, then yes", "ay", "no", "new", 0, "Do you agree to overwrite this file?", ""},
      {"Enter", "\n", "no", "new", 0, "This ZOP script might overwrite some files!", "Do you agree"},
      {"Esc", "\x1b", "no", "old", 1, "", ""},
      {"no input", "", "no", "old", 2, "No answer on standard input", ""},
      {"switch", "", "yes", "new", 0, "", "Press key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteBytes(dir / "m.zop", kWritesNew);
    test::WriteBytes(dir / "out.txt", "old");
    ProgramResult run = Run(std::string("m.zop -zop_overwrite=") + c.overwrite, c.input);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_EQ(Read("out.txt"), c.text) << run.output;
    if (*c.shown) {
      EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
    }
    if (*c.notShown) {
      EXPECT_EQ(run.output.find(c.notShown), std::string::npos) << run.output;
    }
  }

  // Without an answer every existing file stays and counts as one warning; a new one is
  // written.
  test::WriteBytes(dir / "m.zop", Main("$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"new\"$\n$d:FILE(\"out.txt\") = s$\n"
                                       "$d:FILE(\"two.txt\") = s$\n$d:FILE(\"fresh.txt\") = s$"));
  test::WriteBytes(dir / "out.txt", "old");
  test::WriteBytes(dir / "two.txt", "old");
  ProgramResult stale = Run("m.zop -zop_overwrite=no");
  EXPECT_EQ(stale.exitCode, 2) << stale.output;
  EXPECT_EQ(Messages(stale.output), (std::vector<std::string>{"WARN_EXEC_SCRIPT_FILE_17", "WARN_EXEC_SCRIPT_FILE_17"}))
      << stale.output;
  for (const char* name : {"out.txt", "two.txt"})
    EXPECT_NE(stale.output.find("\nOutput file " + dir.path() + "/" + name +
                                " has not been overwritten, because there is no answer on standard input\n"),
              std::string::npos)
        << stale.output;
  EXPECT_NE(stale.output.find("Warnings: 2 Errors: 0 "), std::string::npos) << stale.output;
  EXPECT_EQ(Read("out.txt") + Read("two.txt") + Read("fresh.txt"), "oldoldnew");
  test::WriteBytes(dir / "m.zop", kWritesNew);

  // No write bit makes a file read-only, even for root.
  test::WriteBytes(dir / "out.txt", "old");
  ::chmod((dir / "out.txt").c_str(), 0444);
  ProgramResult run = Run("m.zop -zop_overwrite=yes");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(Messages(run.output), std::vector<std::string>{"ERR_EXEC_SCRIPT_FILE_3"}) << run.output;
  EXPECT_EQ(Read("out.txt"), "old");
}

// Esc at either overwrite question ends the process on the spot, wherever the write is
// (a file, a copy, inside a macro or a pattern): exit code 1, the run reported as ended in
// its middle, no summary, the files written before it kept and nothing written after it;
// the log and statistics files stop where the run stopped.
TEST_F(ZopGenRunFiles, EscEndsTheRunWhereItStands) {
  const std::string tail = "$d:FILE(\"late.txt\") = s$";
  const std::string writes =
      Main("$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"new\"$\n$d:FILE(\"fresh.txt\") = s$\n$d:FILE(\"out.txt\") = s$\n" +
           tail);
  const std::string copies = Main("$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"new\"$\n$d:FILE(\"fresh.txt\") = s$\n"
                                  "$d:FILE(\"out.txt\") = d:FILE(\"a.bin\")$\n" + tail);
  const std::string inMacro = Main("$d :: ZOP:DIRECTORY$\n$W() :: ZOP:SCRIPT = d:FILE(\"W.zsc\")$\n"
                                   "$s :: STREAM = \"new\"$\n$d:FILE(\"fresh.txt\") = s$\n$BEGIN IF s == \"new\"$\n"
                                   "$W(s, d)$\n$END IF s == \"new\"$\n" + tail);
  const std::string inPattern = Main("$d :: ZOP:DIRECTORY$\n$P() :: ZOP:PATTERN = d:FILE(\"P.zpt\")$\n"
                                     "$s :: STREAM = \"new\"$\n$d:FILE(\"fresh.txt\") = s$\n$s = P(d)$\n" + tail);
  test::WriteBytes(dir / "W.zsc", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN SCRIPT W(&t::STREAM, #e::ZOP:DIRECTORY)$\n"
                                  "$e:FILE(\"out.txt\") = t$\n$t = \"changed\"$\n"
                                  "$END SCRIPT W(&t::STREAM, #e::ZOP:DIRECTORY)$\n$END ZOP VERSION=\"1.0.0\"$\n");
  test::WriteBytes(dir / "P.zpt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN PATTERN P(#e::ZOP:DIRECTORY)$\n"
                                  "$x :: STREAM = \"in\"$\n$e:FILE(\"out.txt\") = x$\ntext\n"
                                  "$END PATTERN P(#e::ZOP:DIRECTORY)$\n$END ZOP VERSION=\"1.0.0\"$\n");
  test::WriteBytes(dir / "a.bin", "abc");
  const struct {
    const char* what;
    const std::string& script;
    const char* input;
    const char* fresh; // fresh.txt afterwards, "" for none
    const char* lastCommand; // the command the log shows last, "" for none
  } cases[] = {
      {"before the run", writes, "\x1b", "", ""},
      {"at a written file", writes, "a\x1b", "new", "d:FILE(\"out.txt\") = s"},
      {"at a copied file", copies, "a\x1b", "new", "d:FILE(\"out.txt\") = d:FILE(\"a.bin\")"},
      {"inside a script macro", inMacro, "a\x1b", "new", "e:FILE(\"out.txt\") = t"},
      {"inside a pattern", inPattern, "a\x1b", "new", "e:FILE(\"out.txt\") = x"},
  };
  const std::string fatal = "\nERROR: ERR_EXEC_ENVIRON_FATAL_1\nFatal error: Called exit(1) from LexYacc. \n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"fresh.txt", "late.txt", "fresh.txt.dump"})
      std::filesystem::remove(dir / name);
    std::filesystem::remove_all(dir / "LogFiles");
    std::filesystem::remove_all(dir / "StatFiles");
    test::WriteBytes(dir / "out.txt", "old");
    test::WriteBytes(dir / "m.zop", c.script);
    const ProgramResult run = Run("m.zop -zop_overwrite=no", c.input, "zopgen_logfile=yes zopgen_statfile=yes");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Messages(run.output), std::vector<std::string>{"ERR_EXEC_ENVIRON_FATAL_1"}) << run.output;
    const std::size_t at = run.output.rfind(fatal);
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(run.output.substr(at + fatal.size()),
              "\n\n^\nAt line -1 of Unknown \n\n\n\n\t\t\t\tPlease press [Enter] to continue!\n")
        << run.output;
    EXPECT_EQ(run.output.find("Warnings:"), std::string::npos) << run.output;
    EXPECT_EQ(Read("out.txt"), "old");
    EXPECT_EQ(Read("fresh.txt"), c.fresh);
    EXPECT_EQ(Exists(dir / "fresh.txt"), *c.fresh != 0);
    EXPECT_FALSE(Exists(dir / "late.txt"));
    // The log ends with the fatal message, without the closing line; the statistics file
    // lacks its totals.
    const std::string log = Read("LogFiles/m.zop.log.txt");
    std::string crlfFatal = fatal;
    for (std::size_t p = 0; (p = crlfFatal.find('\n', p)) != std::string::npos; p += 2)
      crlfFatal.insert(p, "\r");
    EXPECT_NE(log.find(crlfFatal), std::string::npos) << log;
    EXPECT_EQ(log.find("elapsed time"), std::string::npos) << log;
    if (*c.lastCommand) {
      EXPECT_LT(log.rfind(c.lastCommand), log.rfind("ERR_EXEC_ENVIRON_FATAL_1")) << log;
      EXPECT_EQ(log.find("Return "), std::string::npos) << log;
    }
    const std::string stat = Read("StatFiles/m.zop.stat.txt");
    EXPECT_NE(stat.find("read from file"), std::string::npos) << stat;
    EXPECT_EQ(stat.find("Total Bytes In"), std::string::npos) << stat;
  }
}

// An error that the run goes on after (a refused environment value, a run folder that
// cannot be made, a dump that cannot be written) stops the run without a further message
// at its next operator, here the next assignment; what was written before stays.
TEST_F(ZopGenRunFiles, AnErrorTheRunGoesOnAfterStopsItAtTheNextOperator) {
  test::WriteBytes(dir / "m.zop", Main("$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"new\"$\n$d:FILE(\"first.txt\") = s$\n"
                                       "$t :: STREAM = \"later\"$\n$d:FILE(\"out.txt\") = t$"));
  const struct {
    const char* what;
    const char* environment;
    const char* blocked; // a folder made where a file would go, "" for none
    const char* blockedByFile; // a file made where a folder would go, "" for none
    std::vector<std::string> symbols;
    bool first; // first.txt written
  } cases[] = {
      {"nothing wrong", "", "", "", {}, true},
      {"refused environment value", "zopgen_statfile=maybe", "", "", {"ERR_EXEC_ENVIRON_VAR_1"}, false},
      {"log folder not made", "zopgen_logfile=yes", "", "LogFiles", {"ERR_EXEC_SCRIPT_FILE_6"}, false},
      {"statistics folder not made", "zopgen_statfile=yes", "", "StatFiles", {"ERR_EXEC_SCRIPT_FILE_6"}, false},
      {"dump not written", "zopgen_logfile=yes", "first.txt.dump", "", {"ERR_EXEC_ENVIRON_FATAL_1"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"first.txt", "first.txt.dump", "out.txt", "out.txt.dump", "LogFiles", "StatFiles"})
      std::filesystem::remove_all(dir / name);
    if (*c.blocked)
      std::filesystem::create_directories(dir / c.blocked);
    if (*c.blockedByFile)
      test::WriteBytes(dir / c.blockedByFile, "x");
    const ProgramResult run = Run("m.zop", "", c.environment);
    EXPECT_EQ(run.exitCode, c.symbols.empty() ? 0 : 1) << run.output;
    EXPECT_EQ(Messages(run.output), c.symbols) << run.output;
    EXPECT_EQ(Exists(dir / "first.txt"), c.first) << run.output;
    EXPECT_EQ(Exists(dir / "out.txt"), c.symbols.empty()) << run.output;
  }
}

// Every failed write names the file and the system's reason; nothing is left behind.
TEST_F(ZopGenRunFiles, WriteFailuresNameTheFileAndTheReason) {
  const std::string writesOut = Main("$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"new\"$\n$d:FILE(\"out\") = s$");
  std::filesystem::create_directories(dir / "folder/out");
  std::filesystem::create_directories(dir / "locked");
  test::WriteBytes(dir / "folder/m.zop", writesOut);
  test::WriteBytes(dir / "locked/m.zop", writesOut);
  test::WriteBytes(dir / "locked/out", "old");
  // No write bit makes a folder read-only, even for root.
  ::chmod((dir / "locked").c_str(), 0555);
  const struct {
    const char* script;
    const char* reason;
  } cases[] = {{"folder/m.zop", "/folder/out, Is a directory"}, {"locked/m.zop", "/locked/out, Permission denied"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ProgramResult run = Run(std::string(c.script) + " -zop_overwrite=yes");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Messages(run.output), std::vector<std::string>{"ERR_EXEC_ENVIRON_FATAL_1"}) << run.output;
    EXPECT_NE(run.output.find("\nFatal error: " + dir.path() + c.reason + "\n"), std::string::npos) << run.output;
  }
  ::chmod((dir / "locked").c_str(), 0755);
  EXPECT_EQ(Read("locked/out"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "locked"), {}), 2);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "folder"), {}), 2);
}

// A full disk names the file and the system's reason, and leaves no temporary file. The
// disk is a small tmpfs in a mount namespace of the run's own; skipped where mounting is
// not allowed.
TEST_F(ZopGenRunFiles, FullDiskNamesTheReason) {
  std::filesystem::create_directories(dir / "full");
  std::string big;
  while (big.size() < 200 * 1024)
    big += "a line of text that fills the disk\n";
  test::WriteBytes(dir / "big.txt", big);
  test::WriteBytes(dir / "m.zop", Main("$d :: ZOP:DIRECTORY$\n$s :: STREAM = d:FILE(\"big.txt\")$\n"
                                       "$d:FILE(\"full/out.txt\") = s$"));
  const std::string inner = "mount -t tmpfs -o size=64k zop-full full || exit 77; "
                            "env -u TZ -u zopgen_logfile -u zopgen_statfile zop_regression_test=yes " +
                            Quote(ZopGenPath()) + " m.zop -zop_overwrite=yes </dev/null; status=$?; "
                                                  "ls -A full > listing.txt; exit $status";
  ProgramResult run = test::RunShell("cd " + Quote(dir.path()) + " && unshare -m sh -c " + Quote(inner) + " 2>&1");
  if (run.exitCode == 77)
    GTEST_SKIP() << "no tmpfs can be mounted here: " << run.output;
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(Messages(run.output), std::vector<std::string>{"ERR_EXEC_SCRIPT_FILE_12"}) << run.output;
  EXPECT_NE(run.output.find("\nWriting file " + dir.path() + "/full/out.txt fails: No space left on device\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(Read("listing.txt"), "");
}

// A file the system refuses to read is reported as one that cannot be read, with the
// system's reason: in a folder that may not be searched, or without a read bit. Root
// reads past permission bits, so zopGen runs without that capability; skipped where it
// cannot be dropped.
TEST_F(ZopGenRunFiles, RefusedReadNamesTheReason) {
  const std::string dropRead = "setpriv --bounding-set=-dac_override,-dac_read_search -- ";
  if (test::RunShell(dropRead + "true").exitCode != 0)
    GTEST_SKIP() << "setpriv cannot drop the capability to read past permission bits";
  std::filesystem::create_directories(dir / "closed");
  test::WriteBytes(dir / "closed/in.txt", "text");
  test::WriteBytes(dir / "writeonly.txt", "text");
  ::chmod((dir / "closed").c_str(), 0);
  ::chmod((dir / "writeonly.txt").c_str(), 0200);
  for (const char* name : {"closed/in.txt", "writeonly.txt"}) {
    SCOPED_TRACE(name);
    test::WriteBytes(dir / "m.zop", Main("$d :: ZOP:DIRECTORY$\n$s :: STREAM = d:FILE(\"" + std::string(name) +
                                         "\")$\n$d:FILE(\"out.txt\") = s$"));
    ProgramResult run = Run("m.zop -zop_overwrite=yes", "", dropRead);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Messages(run.output), std::vector<std::string>{"ERR_EXEC_SCRIPT_FILE_15"}) << run.output;
    EXPECT_NE(run.output.find("\nFile " + dir.path() + "/" + name + " can not be read: Permission denied\n"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(Exists(dir / "out.txt"));
  }
  ::chmod((dir / "closed").c_str(), 0755);
}

// A name with a drive-like prefix lies in its directory's folder, whatever the current
// folder is, and the announcement names the file written.
TEST_F(ZopGenRunFiles, DriveLikeNamesLieInTheDirectorysFolder) {
  std::filesystem::create_directories(dir / "s");
  test::WriteBytes(dir / "s/m.zop", Main("$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"new\"$\n"
                                         "$d:FILE(\"h:~ello.txt\") = s$\n$d:FILE(\"::Colors/out.txt\") = s$"));
  ProgramResult run = Run("s/m.zop -zop_overwrite=yes");
  EXPECT_EQ(Read("s/h:~ello.txt"), "new");
  EXPECT_NE(run.output.find("\nFile: " + dir.path() + "/s/h:~ello.txt\n\nCreated Successfully."), std::string::npos)
      << run.output;
  // A colon stays an invalid character of a folder name.
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(Messages(run.output), std::vector<std::string>{"ERR_EXEC_SCRIPT_FILE_7"}) << run.output;
  EXPECT_NE(run.output.find("Directory name " + dir.path() + "/s/::Colors/ contains invalid character ':'"),
            std::string::npos)
      << run.output;
  // Nothing lands in the current folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "s"), {}), 2);
}

// A file name with a character that no file name may hold is refused before anything is
// made or written, for a text and for a copy alike; a vertical bar is allowed.
TEST_F(ZopGenRunFiles, InvalidNameCharactersAreRefused) {
  test::WriteBytes(dir / "src.txt", "src");
  const struct {
    const char* target;
    const char* source; // a file copied, or none for a text
    char invalid;       // 0: written
  } cases[] = {
      {"x?y.txt", nullptr, '?'},
      {"sub/a*b.txt", nullptr, '*'},
      {"e<f.txt", "src.txt", '<'},
      {"g>h.txt", nullptr, '>'},
      {"a|b.txt", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const std::string right = c.source ? std::string("d:FILE(\"") + c.source + "\")" : "\"new\"";
    test::WriteBytes(dir / "m.zop", Main("$d :: ZOP:DIRECTORY$\n$d:FILE(\"" + std::string(c.target) + "\") = " + right + "$"));
    const ProgramResult run = Run("m.zop -zop_overwrite=yes");
    if (!c.invalid) {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_EQ(Read(c.target), "new");
      continue;
    }
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Messages(run.output), std::vector<std::string>{"ERR_EXEC_SCRIPT_FILE_4"}) << run.output;
    EXPECT_NE(run.output.find("File name " + dir.path() + "/" + c.target + " contains invalid character '" +
                              c.invalid + "'\n"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(Exists(dir / c.target));
    EXPECT_FALSE(Exists(dir / "sub"));
  }
}

// The longest names a folder allows are written and replaced like any other.
TEST_F(ZopGenRunFiles, LongFileName) {
  const std::string name(250, 'n');
  test::WriteBytes(dir / "m.zop", Main("$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"new\"$\n$d:FILE(\"" + name + "\") = s$"));
  for (const char* before : {"", "old"}) {
    if (*before)
      test::WriteBytes(dir / name, before);
    ProgramResult run = Run("m.zop -zop_overwrite=yes");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Messages(run.output).empty()) << run.output;
    EXPECT_EQ(Read(name), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
  }
}

// A write whose path the system refuses as too long removes the folders it made for it,
// and only those: the folder that was there before stays.
TEST_F(ZopGenRunFiles, FailedWriteRemovesTheFoldersItMade) {
  std::string deep = "keep";
  for (int level = 0; level < 25; ++level)
    deep += "/" + std::string(200, 'd');
  const std::string longName = "keep/new/sub/" + std::string(300, 'n');
  const struct {
    std::string statement;
    const char* symbol;
    const char* text;
  } cases[] = {
      {"$d:FILE(\"" + deep + "/out.txt\") = s$", "ERR_EXEC_SCRIPT_FILE_6", "/: File name too long\n"},
      {"$d:FILE(\"" + longName + "\") = s$", "ERR_EXEC_ENVIRON_FATAL_1", ", File name too long\n"},
      {"$d:FILE(\"" + deep + "/out.txt\") = d:FILE(\"m.zop\")$", "ERR_EXEC_SCRIPT_FILE_6", "/: File name too long\n"},
      {"$d:FILE(\"" + longName + "\") = d:FILE(\"m.zop\")$", "ERR_EXEC_ENVIRON_FATAL_1", ", File name too long\n"},
  };
  std::filesystem::create_directories(dir / "keep");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement.substr(0, 40));
    test::WriteBytes(dir / "m.zop", Main("$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"new\"$\n" + c.statement));
    ProgramResult run = Run("m.zop -zop_overwrite=yes");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Messages(run.output), std::vector<std::string>{c.symbol}) << run.output;
    EXPECT_NE(run.output.find(c.text), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "keep"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "keep"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
  }
}

// Devices, pipes and sockets are no files to read or write: each is refused at once with
// a message that names it and says why, as a folder is, and stays as it was.
TEST_F(ZopGenRunFiles, SpecialFilesAreRefused) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socketFd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir / "sock";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  std::filesystem::create_symlink("/dev/null", dir / "null");
  std::filesystem::create_directories(dir / "folder");
  test::WriteBytes(dir / "T.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::T = ::LIST{ name::IDENTIFIER }\n"
                                  "$\n$END ZOP VERSION=\"1.0.0\"$\n");
  const std::string pipe = ": it is a named pipe\n";
  const std::string socket = ": it is a socket\n";
  const std::string device = ": it is a device\n";
  const std::string read = " can not be read";
  const std::string write = " can not be overwritten";
  const struct {
    std::string statement;
    const char* symbol;
    std::string text; // <P>: the folder of the script
  } cases[] = {
      {"$r :: STREAM = d:FILE(\"fifo\")$", "ERR_EXEC_SCRIPT_FILE_15", "File <P>/fifo" + read + pipe},
      {"$::L :: ZOP:TYPE = d:FILE(\"fifo\")$", "ERR_EXEC_SCRIPT_FILE_15", "File <P>/fifo" + read + pipe},
      {"$::T :: ZOP:TYPE = d:FILE(\"T.zdt\")$\n$t :: T = d:FILE(\"fifo\")$", "ERR_EXEC_SCRIPT_FILE_15",
       "File <P>/fifo" + read + pipe},
      {"$d:FILE(\"copy.txt\") = d:FILE(\"fifo\")$", "ERR_EXEC_SCRIPT_FILE_15", "File <P>/fifo" + read + pipe},
      {"$d:FILE(\"fifo\") = s$", "ERR_EXEC_SCRIPT_FILE_10", "File <P>/fifo" + write + pipe},
      {"$d:FILE(\"fifo\") = d:FILE(\"T.zdt\")$", "ERR_EXEC_SCRIPT_FILE_10", "File <P>/fifo" + write + pipe},
      {"$r :: STREAM = d:FILE(\"sock\")$", "ERR_EXEC_SCRIPT_FILE_15", "File <P>/sock" + read + socket},
      {"$d:FILE(\"sock\") = s$", "ERR_EXEC_SCRIPT_FILE_10", "File <P>/sock" + write + socket},
      {"$r :: STREAM = d:FILE(\"/dev/zero\")$", "ERR_EXEC_SCRIPT_FILE_15", "File /dev/zero" + read + device},
      {"$d:FILE(\"null\") = s$", "ERR_EXEC_SCRIPT_FILE_10", "File <P>/null" + write + device},
      {"$r :: STREAM = d:FILE(\"folder\")$", "ERR_EXEC_SCRIPT_FILE_15", "File <P>/folder can not be read: Is a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    test::WriteBytes(dir / "m.zop", Main("$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"new\"$\n" + c.statement));
    ProgramResult run = Run("m.zop -zop_overwrite=no", "\n");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Messages(run.output), std::vector<std::string>{c.symbol}) << run.output;
    std::string text = c.text;
    if (const std::size_t at = text.find("<P>"); at != std::string::npos)
      text.replace(at, 3, dir.path());
    EXPECT_NE(run.output.find(text), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Do you agree"), std::string::npos) << run.output;
  }
  ::close(socketFd);
  struct stat st;
  ASSERT_EQ(::stat((dir / "fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat((dir / "sock").c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_FALSE(Exists(dir / "copy.txt"));
}

// A cancel request while the run waits at the overwrite prompt ends the run there: the
// answer given after it writes nothing, and neither does any later command.
TEST_F(ZopGenRunFiles, CancelStopsTheRun) {
  test::WriteBytes(dir / "m.zop", Main("$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"new\"$\n"
                                       "$d:FILE(\"out.txt\") = s$\n$d:FILE(\"later.txt\") = s$"));
  test::WriteBytes(dir / "out.txt", "old");
  int input[2], output[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::pipe(output), 0);
  const std::string command = "cd " + Quote(dir.path()) +
                              " && exec env -u TZ -u zopgen_logfile -u zopgen_statfile zop_regression_test=yes " +
                              Quote(ZopGenPath()) + " m.zop -zop_overwrite=no";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(input[0], STDIN_FILENO);
    ::dup2(output[1], STDOUT_FILENO);
    for (int fd : {input[0], input[1], output[0], output[1]})
      ::close(fd);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(output[1]);
  // The answer may meet a process that has ended already.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);

  std::string text;
  auto readUntil = [&](const std::string& wanted) {
    char chunk[4096];
    ssize_t n;
    while (text.find(wanted) == std::string::npos && (n = ::read(output[0], chunk, sizeof chunk)) > 0)
      text.append(chunk, static_cast<std::size_t>(n));
    return text.find(wanted) != std::string::npos;
  };
  EXPECT_EQ(::write(input[1], "a", 1), 1); // ask for each file
  EXPECT_TRUE(readUntil("Press key [Enter] to overwrite all files without being ask anymore.\n")) << text;
  ::kill(child, SIGUSR1);
  EXPECT_TRUE(readUntil("Process canceled!!!")) << text;
  const std::size_t canceled = text.size();
  ::write(input[1], "y", 1); // after the cancel, the answer must not write
  ::close(input[1]);
  readUntil("\n\t\t\t\tnever shown");
  ::close(output[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::sigaction(SIGPIPE, &previous, nullptr);

  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_EQ(WEXITSTATUS(status), 1) << text;
  EXPECT_EQ(Messages(text), std::vector<std::string>{"ERR_EXEC_ENVIRON_FATAL_4"}) << text;
  EXPECT_EQ(text.find("Created Successfully", canceled), std::string::npos) << text;
  EXPECT_NE(text.find("Warnings: 0 Errors: 1"), std::string::npos) << text;
  EXPECT_EQ(Read("out.txt"), "old");
  EXPECT_FALSE(Exists(dir / "later.txt"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST_F(ZopGenRunFiles, LogStatisticsAndDumps) {
  std::filesystem::create_directories(dir / "x/y");
  test::WriteBytes(dir / "x/y/main.zop",
                   Main("$d :: ZOP:DIRECTORY$\n$s :: STREAM = \"a b\\r\\n\"$\n$d:FILE(\"out.txt\") = s$"));
  const std::string files = "zopgen_logfile=yes zopgen_statfile=yes";
  ProgramResult first = Run("x/y/main.zop -zop_overwrite=yes", "", files);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(Read("x/y/out.txt"), "a b\r\n");
  EXPECT_TRUE(Exists(dir / "x/y/StatFiles/main.zop.stat.txt"));
  const std::string log = Read("x/y/LogFiles/main.zop.log.txt");
  const std::string head = "LogFile " + (dir / "x/y/LogFiles/main.zop.log.txt") + ". \r\nCreated: ";
  ASSERT_GE(log.size(), head.size() + 28) << log;
  EXPECT_EQ(log.substr(0, head.size()), head);
  EXPECT_EQ(log.substr(head.size() + 24, 4), "\r\n\r\n") << log; // the time, then an empty line

  // The dump names one character a line.
  std::vector<std::string> lines;
  const std::string dump = Read("x/y/out.txt.dump");
  for (std::size_t at = 0; at < dump.size();) {
    std::size_t end = dump.find('\n', at);
    end = end == std::string::npos ? dump.size() : end;
    std::string line = dump.substr(at, end - at);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 5u) << dump;
  EXPECT_EQ(lines.front(), "0 a");
  EXPECT_EQ(lines.back(), "4 NEW LINE -------------------- LINE 1");

  ProgramResult second = Run("x/y/main.zop -zop_overwrite=yes", "", files);
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(Read("x/y/LogFiles/main.zop.log_old.txt"), log);

  std::filesystem::remove_all(dir / "x/y/LogFiles");
  std::filesystem::remove_all(dir / "x/y/StatFiles");
  EXPECT_EQ(Run("x/y/main.zop -zop_overwrite=yes").exitCode, 0);
  EXPECT_FALSE(Exists(dir / "x/y/LogFiles"));
  EXPECT_FALSE(Exists(dir / "x/y/StatFiles"));
}

// A dump lies beside a file the run wrote, never beside one it left as it was.
TEST_F(ZopGenRunFiles, DumpsOnlyBesideWrittenFiles) {
  const struct {
    const char* what;
    const char* input;
    bool readOnly;
    const char* text;
    bool dump;
  } cases[] = {
      {"ask, then yes", "ay", false, "new", true},
      {"ask, then no", "an", false, "old", false},
      {"read-only", "\n", true, "old", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::WriteBytes(dir / "m.zop", kWritesNew);
    std::filesystem::remove(dir / "out.txt");
    std::filesystem::remove(dir / "out.txt.dump");
    test::WriteBytes(dir / "out.txt", "old");
    if (c.readOnly)
      ::chmod((dir / "out.txt").c_str(), 0444);
    ProgramResult run = Run("m.zop -zop_overwrite=no", c.input, "zopgen_logfile=yes");
    EXPECT_EQ(Read("out.txt"), c.text) << run.output;
    EXPECT_EQ(Exists(dir / "out.txt.dump"), c.dump) << run.output;
    if (c.readOnly) {
      EXPECT_EQ(Messages(run.output), std::vector<std::string>{"ERR_EXEC_SCRIPT_FILE_3"}) << run.output;
    }
  }
}

// A folder where a file is read is reported as a file that cannot be read, and counted.
TEST_F(ZopGenRunFiles, FolderGivenAsInputFile) {
  std::filesystem::create_directories(dir / "folder.zop");
  std::filesystem::create_directories(dir / "folder.zdt");
  std::filesystem::create_directories(dir / "folder.txt");
  test::WriteBytes(dir / "Colors.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::Colors = ::LIST{ name::IDENTIFIER }\n"
                                       "$\n$END ZOP VERSION=\"1.0.0\"$\n");
  test::WriteBytes(dir / "type.zop", Main("$d :: ZOP:DIRECTORY$\n$::T :: ZOP:TYPE = d:FILE(\"folder.zdt\")$"));
  test::WriteBytes(dir / "data.zop", Main("$d :: ZOP:DIRECTORY$\n$::Colors :: ZOP:TYPE = d:FILE(\"Colors.zdt\")$\n"
                                          "$c :: Colors = d:FILE(\"folder.txt\")$"));
  for (const char* script : {"folder.zop", "type.zop", "data.zop"}) {
    SCOPED_TRACE(script);
    ProgramResult run = Run(script);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Messages(run.output), std::vector<std::string>{"ERR_EXEC_SCRIPT_FILE_15"}) << run.output;
    EXPECT_NE(run.output.find("\nFile " + dir.path() + "/folder."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Warnings: 0 Errors: 1 "), std::string::npos) << run.output;
  }
}

TEST_F(ZopGenRunFiles, FindingTheMainScript) {
  for (const char* name : {"a.ZOP", "a.zop.bak", "a.zo", "zop"})
    test::WriteBytes(dir / name, Main("text"));
  test::WriteBytes(dir / "empty.zop", "");
  const struct {
    const char* argument;
    int exitCode;
    std::vector<std::string> symbols;
  } cases[] = {
      {"a.ZOP", 0, {}},
      {"a.zop.bak", 1, {"ERR_EXEC_COMMAND_ARG_1"}},
      {"a.zo", 1, {"ERR_EXEC_COMMAND_ARG_1"}},
      {"zop", 1, {"ERR_EXEC_COMMAND_ARG_1"}},
      {"nodir/m.zop", 1, {"ERR_EXEC_SCRIPT_FILE_1", "ERR_EXEC_SCRIPT_FILE_5"}},
      {"m.zop", 1, {"ERR_EXEC_SCRIPT_FILE_1"}},
      {"empty.zop", 1, {"ERR_EXEC_SCRIPT_FILE_8"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    ProgramResult run = Run(c.argument);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_EQ(Messages(run.output), c.symbols) << run.output;
    if (c.symbols == std::vector<std::string>{"ERR_EXEC_COMMAND_ARG_1"}) {
      EXPECT_NE(run.output.find("First command line argument \"" + (dir / c.argument) +
                                "\" is not a valid ZOP script file name with *.zop as file extension."),
                std::string::npos)
          << run.output;
    }
  }
}

} // namespace
} // namespace zop
