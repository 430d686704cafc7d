// zopGen with a directory that names a zip archive: members read, written and listed
// like files, the names and archives that must stay untouched, and the private scratch
// folder, judged by what python3's zipfile finds and by the folders a run leaves.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

namespace fs = std::filesystem;
using test::Messages;
using test::ProgramResult;
using test::Quote;
using test::ZopGenPath;

// A source of kind declared as declaration with body.
std::string Source(const std::string& kind, const std::string& declaration, const std::string& body) {
  return "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN " + kind + " " + declaration + "$\n" + body + "\n$END " + kind + " " +
         declaration + "$\n$END ZOP VERSION=\"1.0.0\"$\n";
}

// bytes as a python3 expression.
std::string PythonBytes(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return "bytes.fromhex('" + hex + "')";
}

std::string Main(const std::string& body) { return Source("MAIN", "m()", "$d :: ZOP:DIRECTORY$\n" + body); }

// The MAIN of the archive round trip: a member read and copied out, one replaced, one
// added, then the .TXT members listed.
std::string RoundTrip(const std::string& archive) {
  return "$z :: ZOP:DIRECTORY$\n$z:SET_PATH(\"" + archive + "\")$\n$s :: STREAM = z:FILE(\"docs/readme.txt\")$\n"
         "$d:FILE(\"readme-copy.txt\") = s$\n$t :: STREAM = \"READ ME\\n\"$\n$z:FILE(\"docs/readme.txt\") = t$\n"
         "$z:FILE(\"new/n.txt\") = t$\n$m :: STRING[]$\n$m = z:FILENAMES(\"*.TXT\")$\n$out :: STREAM$\n"
         "$BEGIN ALL m$\n$out += \"$m:m$\\n\"$\n$END ALL m$\n$d:FILE(\"members.txt\") = out$";
}

// Each member as "name=repr(bytes)" in stored order, then testzip's verdict.
const char kDump[] = "with zipfile.ZipFile(path) as z:\n"
                     "    for i in z.infolist(): print(i.filename + '=' + repr(z.read(i)))\n"
                     "    print('testzip', z.testzip())\n";

// <P> holds the MAIN script and the archives; TMPDIR of every run is a private folder.
class ZopGenArchives : public ::testing::Test {
protected:
  ZopGenArchives() {
    fs::create_directories(dir / "p");
    fs::create_directories(dir / "tmp");
  }

  // Runs python3 code with path bound to the file name (in <P>); its output.
  std::string Python(const std::string& name, const std::string& code) {
    test::WriteBytes(dir / "script.py", "import sys, zipfile\npath = sys.argv[1]\n" + code);
    const ProgramResult run =
        test::RunShell("python3 " + Quote(dir / "script.py") + " " + Quote(dir / ("p/" + name)));
    EXPECT_EQ(run.exitCode, 0) << code << run.output;
    return run.output;
  }
  void MakeArchive(const std::string& name) {
    Python(name, "with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:\n"
                 "    for n, b in [('a.txt', b'alpha\\n'), ('docs/readme.txt', b'read me\\n'),\n"
                 "                 ('sub/B.TXT', b'beta\\n'), ('z.dat', b'zz'), ('../evil.txt', b'x')]:\n"
                 "        z.writestr(n, b)\n");
  }
  std::string Read(const std::string& name) const {
    return fs::exists(dir / name) ? test::ReadBytes(dir / name) : "(none)";
  }
  std::string Expand(std::string text) const {
    for (std::size_t at = 0; (at = text.find("<P>", at)) != std::string::npos;)
      text.replace(at, 3, dir / "p");
    return text;
  }

  // The command that runs m.zop of folder in regression mode; environment goes first.
  std::string Command(const std::string& folder, const std::string& environment = "") const {
    return "cd " + Quote(dir / folder) + " && env -u zopgen_logfile -u zopgen_statfile -u ZOP_INSTALL_DIR TMPDIR=" +
           Quote(dir / "tmp") + " " + environment + " zop_regression_test=yes " + Quote(ZopGenPath()) +
           " m.zop -zop_overwrite=yes </dev/null";
  }
  ProgramResult RunMain(const std::string& body, const std::string& environment = "") {
    test::WriteBytes(dir / "p/m.zop", Main(body));
    ProgramResult run = test::RunShell(Command("p", environment));
    ExpectNoScratchFolder();
    return run;
  }

  // Whatever the run's outcome, its scratch folder is gone.
  void ExpectNoScratchFolder() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / "tmp"))
      ADD_FAILURE() << "left behind: " << entry.path();
  }
  std::set<std::string> Names(const std::string& folder) const {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir / folder))
      names.insert(entry.path().filename().string());
    return names;
  }

  test::TempDir dir;
};

// The round trip under any archive name, with and without an install folder, whose TEMP
// folder the run leaves alone.
TEST_F(ZopGenArchives, MembersReadWrittenAndListed) {
  const struct {
    const char* archive;
    bool installDir;
  } cases[] = {{"data.zip", false}, {"data.jar", false}, {"data.zip", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.archive) + (c.installDir ? " with ZOP_INSTALL_DIR" : ""));
    fs::remove_all(dir / "p");
    fs::create_directories(dir / "p");
    fs::create_directories(dir / "install/TEMP");
    test::WriteBytes(dir / "install/TEMP/keep.txt", "keep");
    MakeArchive(c.archive);
    const ProgramResult run =
        RunMain(RoundTrip(c.archive), c.installDir ? "ZOP_INSTALL_DIR=" + Quote(dir / "install") : "");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Messages(run.output).empty()) << run.output;
    EXPECT_EQ(Read("p/readme-copy.txt"), "read me\n");
    EXPECT_EQ(Read("p/members.txt"), "a.txt\ndocs/readme.txt\nnew/n.txt\nsub/B.TXT\n");
    EXPECT_EQ(Python(c.archive, kDump), "a.txt=b'alpha\\n'\ndocs/readme.txt=b'READ ME\\n'\nsub/B.TXT=b'beta\\n'\n"
                                        "z.dat=b'zz'\n../evil.txt=b'x'\nnew/n.txt=b'READ ME\\n'\ntestzip None\n");
    EXPECT_EQ(Names("p"), (std::set<std::string>{c.archive, "m.zop", "members.txt", "readme-copy.txt"}));
    EXPECT_EQ(Names("install/TEMP"), std::set<std::string>{"keep.txt"});
    EXPECT_EQ(Read("install/TEMP/keep.txt"), "keep");
  }
}

// Statements after z:SET_PATH("data.zip") that must leave the archive as python3 made
// it, each with its one message (exit 1) or the text it writes to out.txt (exit 0).
TEST_F(ZopGenArchives, UnsafeAndMissingMembers) {
  const std::string write = "\n$d:FILE(\"out.txt\") = out$";
  const struct {
    std::string lines;
    const char* symbol; // none: exit 0 and text is out.txt
    std::string text;
    mode_t mode = 0644; // of data.zip during the run
  } cases[] = {
      {"$e :: STREAM = z:FILE(\"../evil.txt\")$", "ERR_EXEC_ENVIRON_FATAL_1",
       "Fatal error: Archive member name ../evil.txt is refused\n"},
      {"$t :: STREAM = \"x\"$\n$z:FILE(\"../evil.txt\") = t$", "ERR_EXEC_ENVIRON_FATAL_1",
       "Fatal error: Archive member name ../evil.txt is refused\n"},
      {"$e :: STREAM = z:FILE(\"/a.txt\")$", "ERR_EXEC_ENVIRON_FATAL_1",
       "Fatal error: Archive member name /a.txt is refused\n"},
      {"$e :: STREAM = z:FILE(\"nope.txt\")$", "ERR_EXEC_SCRIPT_FILE_1",
       "File nope.txt can not be found within search path <P>/data.zip\n"},
      // Sources loaded from members meet the same checks as the stream read.
      {"$::T :: ZOP:TYPE = z:FILE(\"T.zdt\")$", "ERR_EXEC_SCRIPT_FILE_1",
       "File T.zdt can not be found within search path <P>/data.zip\n"},
      {"$S() :: ZOP:SCRIPT = z:FILE(\"../evil.txt\")$", "ERR_EXEC_ENVIRON_FATAL_1",
       "Fatal error: Archive member name ../evil.txt is refused\n"},
      {"$P() :: ZOP:PATTERN = z:FILE(\"/a.txt\")$", "ERR_EXEC_ENVIRON_FATAL_1",
       "Fatal error: Archive member name /a.txt is refused\n"},
      {"$t :: STREAM = \"x\"$\n$z:FILE(\"a.txt\") = t$", "ERR_EXEC_SCRIPT_FILE_3",
       "File <P>/data.zip can not be overwritten, because properties are set to read only\n", 0444},
      {"$z:MKDIR(\"../up\")$", "ERR_EXEC_SCRIPT_FILE_6", "Can not create directory ../up\n"},
      // Member folders follow from the names: nothing is made.
      {"$out :: STREAM = z:MKDIR(\"docs\")$", "", "<P>/data.zip/docs"},
      {"$ZOP:DIRECTORY:MKDIR(z, \"new/x\")$\n$out :: STREAM = \"-\"$", "", "-"},
      {"$a :: BOOL = z:FILE(\"A.TXT\")$\n$b :: BOOL = z:FILE(\"docs\")$\n$out :: STREAM = \"$a$ $b$\"$\n"
       "$BEGIN IF z:FILE(\"sub/b.txt\")$\n$out += \" sub\"$\n$END IF z:FILE(\"sub/b.txt\")$",
       "", "TRUE FALSE sub"},
      {"$out :: STREAM = z:FILE(\"SUB/b.txt\")$", "", "beta\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    fs::remove(dir / "p/data.zip");
    MakeArchive("data.zip");
    const std::string before = Read("p/data.zip");
    ::chmod((dir / "p/data.zip").c_str(), c.mode);
    fs::remove(dir / "p/out.txt");
    const ProgramResult run = RunMain("$z :: ZOP:DIRECTORY$\n$z:SET_PATH(\"data.zip\")$\n" + c.lines + write);
    ::chmod((dir / "p/data.zip").c_str(), 0644);
    if (*c.symbol) {
      EXPECT_EQ(run.exitCode, 1) << run.output;
      EXPECT_EQ(Messages(run.output), std::vector<std::string>{c.symbol}) << run.output;
      EXPECT_NE(run.output.find(Expand(c.text)), std::string::npos) << run.output;
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_TRUE(Messages(run.output).empty()) << run.output;
      EXPECT_EQ(Read("p/out.txt"), Expand(c.text));
    }
    EXPECT_EQ(Read("p/data.zip"), before);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.path()))
      EXPECT_NE(entry.path().filename(), "evil.txt") << entry.path();
  }
}

// TYPEs, data, loop lists and macros loaded from members as from files, and a directory
// parameter bound to the archive directory: each case writes out to out.txt, and the
// member in/x.txt ends as written (none: the archive stays as python3 made it).
TEST_F(ZopGenArchives, SourcesLoadedFromMembers) {
  const std::string put = "Put(&z::ZOP:DIRECTORY, #t::STREAM)";
  const std::string putScript = Source("SCRIPT", put, "$z:FILE(\"in/x.txt\") = t$");
  test::WriteBytes(dir / "p/Put.zsc", putScript);
  const std::string pairType = "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n"
                               "::Pair = ::SEQUENCE{ a::IDENTIFIER '=' b::INTEGER }\n$\n$END ZOP VERSION=\"1.0.0\"$\n";
  const std::string members = "[('T.zdt', " + PythonBytes(pairType) + "), ('pair.txt', b'x = 5'), ('s.zsc', " +
                              PythonBytes(putScript) + "), ('g.zpt', " +
                              PythonBytes(Source("PATTERN", "Greet()", "Hi!")) + ")]";
  const std::string type = "$::Pair :: ZOP:TYPE = z:FILE(\"T.zdt\")$\n";
  const std::string call = "$t :: STREAM = \"put\\n\"$\n$Put(z, t)$\n$out :: STREAM = z:FILE(\"in/x.txt\")$";
  const struct {
    std::string lines;
    const char* text;             // out.txt
    const char* member = nullptr; // python3's repr of in/x.txt; none: the archive is unchanged
  } cases[] = {
      {type + "$p :: Pair = z:FILE(\"pair.txt\")$\n$out :: STREAM = \"$p:a$=$p:b$\"$", "x=5"},
      // Each step of the double loop appends the member's data to the second list.
      {type + "$l :: INTEGER[]$\n$l = \"1 2\"$\n$items :: Pair[]$\n$BEGIN ALL l EXTEND items$\n"
              "$items = z:FILE(\"pair.txt\")$\n$END ALL l EXTEND items$\n$out :: STREAM$\n$BEGIN ALL items$\n"
              "$out += \"$items:a$=$items:b$;\"$\n$END ALL items$",
       "x=5;x=5;"},
      {"$Greet() :: ZOP:PATTERN = z:FILE(\"g.zpt\")$\n$out :: STREAM$\n$out += Greet()$", "Hi!\r\n"},
      {"$Put() :: ZOP:SCRIPT = z:FILE(\"s.zsc\")$\n" + call, "put\n", "b'put\\n'\n"},
      // The '&' parameter shares the archive flag with the caller's directory.
      {"$Put() :: ZOP:SCRIPT = d:FILE(\"Put.zsc\")$\n" + call, "put\n", "b'put\\n'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    fs::remove(dir / "p/data.zip");
    fs::remove(dir / "p/out.txt");
    MakeArchive("data.zip");
    Python("data.zip", "with zipfile.ZipFile(path, 'a') as z:\n    for n, b in " + members +
                           ": z.writestr(n, b)\n");
    const std::string before = Read("p/data.zip");
    const ProgramResult run =
        RunMain("$z :: ZOP:DIRECTORY$\n$z:SET_PATH(\"data.zip\")$\n" + c.lines + "\n$d:FILE(\"out.txt\") = out$");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Messages(run.output).empty()) << run.output;
    EXPECT_EQ(Read("p/out.txt"), c.text);
    if (!c.member)
      EXPECT_EQ(Read("p/data.zip"), before);
    else
      EXPECT_EQ(Python("data.zip", "print(repr(zipfile.ZipFile(path).read('in/x.txt')))\n"), c.member);
  }
}

// An empty file opens as no archive: a missing directory, and FILENAMES does not open it
// (an archive that fails to open would add -700411).
TEST_F(ZopGenArchives, EmptyFileIsNoArchive) {
  test::WriteBytes(dir / "p/empty.zip", "");
  const ProgramResult run =
      RunMain("$z :: ZOP:DIRECTORY$\n$z:SET_PATH(\"empty.zip\")$\n$m :: STRING[]$\n$m = z:FILENAMES(\"*\")$");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Messages(run.output), std::vector<std::string>{"ERR_EXEC_SCRIPT_FILE_5"}) << run.output;
  EXPECT_NE(run.output.find(Expand("Directory <P>/empty.zip does not exist\n")), std::string::npos) << run.output;
  EXPECT_EQ(Read("p/empty.zip"), "");
}

// A pattern's output becomes a member in the pattern file's encoding and byte-order mark.
TEST_F(ZopGenArchives, PatternOutputAsMember) {
  MakeArchive("data.zip");
  test::WriteBytes(dir / "p/Greet.zpt", "\xEF\xBB\xBF" + Source("PATTERN", "Greet()", "Hi!"));
  const ProgramResult run = RunMain("$z :: ZOP:DIRECTORY$\n$z:SET_PATH(\"data.zip\")$\n"
                                    "$Greet() :: ZOP:PATTERN = d:FILE(\"Greet.zpt\")$\n"
                                    "$z:FILE(\"gen/g.txt\") = Greet()$");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Messages(run.output).empty()) << run.output;
  EXPECT_EQ(Python("data.zip", "print(repr(zipfile.ZipFile(path).read('gen/g.txt')))\n"),
            "b'\\xef\\xbb\\xbfHi!\\r\\n'\n");
}

// A file that stopped being an archive during the run: the message names it and libzip's
// reason.
TEST_F(ZopGenArchives, BrokenArchiveIsNamed) {
  const std::string broken = "$z :: ZOP:DIRECTORY$\n$z:SET_PATH(\"data.zip\")$\n$g :: STREAM = \"no zip\"$\n"
                             "$d:FILE(\"data.zip\") = g$\n";
  const struct {
    const char* lines;
    const char* symbol;
    const char* text;
  } cases[] = {
      {"$s :: STREAM = z:FILE(\"a.txt\")$", "ERR_EXEC_SCRIPT_FILE_11",
       "Reading file <P>/data.zip fails: Not a zip archive\n"},
      {"$z:FILE(\"a.txt\") = g$", "ERR_EXEC_SCRIPT_FILE_12", "Writing file <P>/data.zip fails: Not a zip archive\n"},
      {"$m :: STRING[]$\n$m = z:FILENAMES(\"*\")$", "ERR_EXEC_SCRIPT_FILE_11",
       "Reading file <P>/data.zip fails: Not a zip archive\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    MakeArchive("data.zip");
    const ProgramResult run = RunMain(broken + c.lines);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Messages(run.output), std::vector<std::string>{c.symbol}) << run.output;
    EXPECT_NE(run.output.find(Expand(c.text)), std::string::npos) << run.output;
    EXPECT_EQ(Read("p/data.zip"), "no zip");
  }
}

// Two runs started together, sharing TMPDIR, each write the same 50 member names with
// their own texts into their own archives.
TEST_F(ZopGenArchives, RunsTogetherKeepTheirOwnMembers) {
  std::string expected[2];
  for (int r = 0; r < 2; ++r) {
    const std::string folder = "p" + std::to_string(r);
    fs::create_directories(dir / folder);
    std::string body = "$z :: ZOP:DIRECTORY$\n$z:SET_PATH(\"own.zip\")$\n";
    for (int i = 0; i < 50; ++i) {
      const std::string text = "run" + std::to_string(r) + "-" + std::to_string(i);
      body += "$t" + std::to_string(i) + " :: STREAM = \"" + text + "\"$\n$z:FILE(\"m/" + std::to_string(i) +
              ".txt\") = t" + std::to_string(i) + "$\n";
      expected[r] += "m/" + std::to_string(i) + ".txt=b'" + text + "'\n";
    }
    test::WriteBytes(dir / (folder + "/m.zop"), Main(body));
    Python("../" + folder + "/own.zip", "zipfile.ZipFile(path, 'w').writestr('first', b'')\n");
  }
  const ProgramResult run =
      test::RunShell("(" + Command("p0") + ") > " + Quote(dir / "0.log") + " & first=$!; (" + Command("p1") + ") > " +
                     Quote(dir / "1.log") + " & second=$!; wait $first && wait $second");
  EXPECT_EQ(run.exitCode, 0);
  ExpectNoScratchFolder();
  for (int r = 0; r < 2; ++r) {
    const std::string log = Read(std::to_string(r) + ".log");
    EXPECT_TRUE(Messages(log).empty()) << log;
    EXPECT_EQ(Python("../p" + std::to_string(r) + "/own.zip", kDump),
              "first=b''\n" + expected[r] + "testzip None\n");
  }
}

// SIGINT or SIGTERM while a member goes into an archive removes the new archive's
// temporary file and ends the run as the signal does; the archive stays as it was. A
// stored member of 64 MiB keeps the rewrite going long enough to stop the run inside it.
TEST_F(ZopGenArchives, InterruptWhileAddingRemovesTheTemporaryFile) {
  Python("data.zip", "with zipfile.ZipFile(path, 'w') as z:\n    z.writestr('big.bin', bytes(64 << 20))\n");
  // Rewritten, the archive would be a new file.
  struct stat before {};
  ASSERT_EQ(::stat((dir / "p/data.zip").c_str(), &before), 0);
  test::WriteBytes(dir / "p/m.zop", Main("$z :: ZOP:DIRECTORY$\n$z:SET_PATH(\"data.zip\")$\n"
                                         "$t :: STREAM = \"x\"$\n$z:FILE(\"new.txt\") = t$"));
  // The shell that records its pid becomes zopGen.
  std::string command = Command("p");
  command.replace(command.find(" && env "), 8, " && echo $$ > ../pid.txt && exec env ");
  for (const int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signalNumber);
    fs::remove(dir / "pid.txt");
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (dir / "p").c_str(), IN_CREATE), 0);
    std::atomic<bool> ended{false};
    ProgramResult run;
    std::thread zopGen([&] {
      run = test::RunShell("sh -c " + Quote(command));
      ended = true;
    });
    // The first file made in <P> is the new archive's temporary file.
    std::string created;
    while (!ended && created.empty()) {
      pollfd ready{watch, POLLIN, 0};
      if (::poll(&ready, 1, 100) != 1)
        continue;
      alignas(inotify_event) char buffer[4096];
      if (::read(watch, buffer, sizeof buffer) > 0)
        created = reinterpret_cast<const inotify_event*>(buffer)->name;
    }
    ::close(watch);
    const pid_t generator = std::atoi(Read("pid.txt").c_str());
    if (!created.empty() && generator > 0) {
      ::kill(generator, SIGSTOP);
      EXPECT_TRUE(fs::exists(dir / ("p/" + created))) << created << " is gone before the interrupt";
      ::kill(generator, signalNumber);
      ::kill(generator, SIGCONT);
    }
    zopGen.join();
    EXPECT_FALSE(created.empty()) << run.output;
    EXPECT_EQ(run.exitCode, 128 + signalNumber) << run.output;
    EXPECT_EQ(Names("p"), (std::set<std::string>{"data.zip", "m.zop"}));
    struct stat after {};
    EXPECT_EQ(::stat((dir / "p/data.zip").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    ExpectNoScratchFolder();
  }
}

// Two runs that add their own members to one archive at the same time take turns: every
// member of both lands, in each of ten rounds, and nothing is left beside the archive.
TEST_F(ZopGenArchives, RunsAddingToOneArchiveKeepEveryMember) {
  std::string body[2];
  for (int r = 0; r < 2; ++r) {
    body[r] = "$z :: ZOP:DIRECTORY$\n$z:SET_PATH(\"../shared.zip\")$\n$t :: STREAM = \"run" +
              std::to_string(r) + "\"$\n";
    for (int i = 0; i < 20; ++i)
      body[r] += "$z:FILE(\"r" + std::to_string(r) + "/" + std::to_string(i) + ".txt\") = t$\n";
    fs::create_directories(dir / ("p" + std::to_string(r)));
    test::WriteBytes(dir / ("p" + std::to_string(r) + "/m.zop"), Main(body[r]));
  }
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    fs::remove(dir / "shared.zip");
    Python("../shared.zip", "zipfile.ZipFile(path, 'w').writestr('first', b'')\n");
    const ProgramResult run = test::RunShell("(" + Command("p0") + ") > " + Quote(dir / "0.log") + " & first=$!; (" +
                                             Command("p1") + ") > " + Quote(dir / "1.log") +
                                             " & second=$!; wait $first && wait $second");
    EXPECT_EQ(run.exitCode, 0) << Read("0.log") << Read("1.log");
    EXPECT_EQ(Python("../shared.zip", "z = zipfile.ZipFile(path)\nprint(len(z.namelist()), z.testzip())\n"),
              "41 None\n");
    EXPECT_EQ(Names("."), (std::set<std::string>{"0.log", "1.log", "p", "p0", "p1", "script.py", "shared.zip", "tmp"}));
  }
}

// A member written into an archive whose folder takes no new file: the write message
// names the archive and the system's reason, and the archive stays as it was. Root
// writes anywhere, so a root run goes without the right to pass over permissions.
TEST_F(ZopGenArchives, ReadOnlyFolderNamesTheReason) {
  MakeArchive("data.zip");
  const std::string before = Read("p/data.zip");
  test::WriteBytes(dir / "p/m.zop", Main("$z :: ZOP:DIRECTORY$\n$z:SET_PATH(\"data.zip\")$\n"
                                         "$t :: STREAM = \"x\"$\n$z:FILE(\"new.txt\") = t$"));
  std::string command = Command("p");
  if (::geteuid() == 0) {
    const std::string program = " " + Quote(ZopGenPath());
    command.replace(command.find(program), program.size(),
                    " setpriv --bounding-set=-dac_override,-dac_read_search" + program);
  }
  ::chmod((dir / "p").c_str(), 0555);
  const ProgramResult run = test::RunShell(command);
  ::chmod((dir / "p").c_str(), 0755);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(Messages(run.output), std::vector<std::string>{"ERR_EXEC_SCRIPT_FILE_12"}) << run.output;
  EXPECT_NE(run.output.find(Expand("Writing file <P>/data.zip fails: Permission denied\n")), std::string::npos)
      << run.output;
  EXPECT_EQ(Read("p/data.zip"), before);
  EXPECT_EQ(Names("p"), (std::set<std::string>{"data.zip", "m.zop"}));
  ExpectNoScratchFolder();
}

// A message of a PATTERN or SCRIPT loaded from a member shows the source line above the
// caret, as it does for the same source loaded from a file.
TEST_F(ZopGenArchives, MessagesOfSourcesFromMembersShowTheLine) {
  const std::string pattern = Source("PATTERN", "Greet()", "Hi $nope$!");
  const std::string script = Source("SCRIPT", "Run()", "$x :: STREAM = nope$");
  test::WriteBytes(dir / "p/g.zpt", pattern);
  test::WriteBytes(dir / "p/s.zsc", script);
  MakeArchive("data.zip");
  Python("data.zip", "with zipfile.ZipFile(path, 'a') as z:\n    z.writestr('g.zpt', " + PythonBytes(pattern) +
                         ")\n    z.writestr('s.zsc', " + PythonBytes(script) + ")\n");
  const struct {
    const char* lines;
    const char* symbol;
    const char* shown;
  } cases[] = {
      {"$Greet() :: ZOP:PATTERN = <D>:FILE(\"g.zpt\")$\n$out :: STREAM$\n$out += Greet()$", "ERR_DECL_PATTERN_VAR_5",
       "\nHi $nope$!\n^\nAt line 3 of Pattern "},
      {"$Run() :: ZOP:SCRIPT = <D>:FILE(\"s.zsc\")$\n$Run()$", "ERR_DECL_SCRIPT_VAR_5",
       "\n$x :: STREAM = nope$\n^\nAt line 3 of Script "},
  };
  for (const auto& c : cases) {
    for (const char* directory : {"d", "z"}) {
      std::string lines = c.lines;
      lines.replace(lines.find("<D>"), 3, directory);
      SCOPED_TRACE(lines);
      const ProgramResult run = RunMain("$z :: ZOP:DIRECTORY$\n$z:SET_PATH(\"data.zip\")$\n" + lines);
      EXPECT_EQ(run.exitCode, 1) << run.output;
      EXPECT_EQ(Messages(run.output), std::vector<std::string>{c.symbol}) << run.output;
      EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
    }
  }
}

// FILE = FILE with a member on either side or both: the member is copied out, the file
// copied in, or the member copied to another member; a missing or refused member fails
// with its own message and nothing is written.
TEST_F(ZopGenArchives, FilesCopiedToAndFromMembers) {
  const struct {
    const char* lines;
    const char* copy;             // p/copy.txt
    const char* member = nullptr; // python3's repr of in/x.txt; none: the archive is unchanged
    const char* symbol = "";
    const char* text = "";
  } cases[] = {
      {"$d:FILE(\"copy.txt\") = z:FILE(\"docs/readme.txt\")$", "read me\n"},
      {"$z:FILE(\"in/x.txt\") = d:FILE(\"x.txt\")$", "(none)", "b'outside\\n'\n"},
      {"$z:FILE(\"in/x.txt\") = z:FILE(\"A.TXT\")$", "(none)", "b'alpha\\n'\n"},
      {"$d:FILE(\"copy.txt\") = z:FILE(\"nope.txt\")$", "(none)", nullptr, "ERR_EXEC_SCRIPT_FILE_1",
       "File nope.txt can not be found within search path <P>/data.zip\n"},
      {"$z:FILE(\"in/x.txt\") = d:FILE(\"nope.txt\")$", "(none)", nullptr, "ERR_EXEC_SCRIPT_FILE_1",
       "File nope.txt can not be found within search path <P>/\n"},
      {"$z:FILE(\"../evil.txt\") = d:FILE(\"x.txt\")$", "(none)", nullptr, "ERR_EXEC_ENVIRON_FATAL_1",
       "Fatal error: Archive member name ../evil.txt is refused\n"},
  };
  test::WriteBytes(dir / "p/x.txt", "outside\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    fs::remove(dir / "p/data.zip");
    fs::remove(dir / "p/copy.txt");
    MakeArchive("data.zip");
    const std::string before = Read("p/data.zip");
    const ProgramResult run = RunMain("$z :: ZOP:DIRECTORY$\n$z:SET_PATH(\"data.zip\")$\n" + std::string(c.lines));
    if (*c.symbol) {
      EXPECT_EQ(run.exitCode, 1) << run.output;
      EXPECT_EQ(Messages(run.output), std::vector<std::string>{c.symbol}) << run.output;
      EXPECT_NE(run.output.find(Expand(c.text)), std::string::npos) << run.output;
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_TRUE(Messages(run.output).empty()) << run.output;
    }
    EXPECT_EQ(Read("p/copy.txt"), c.copy);
    if (!c.member)
      EXPECT_EQ(Read("p/data.zip"), before);
    else
      EXPECT_EQ(Python("data.zip", "print(repr(zipfile.ZipFile(path).read('in/x.txt')))\n"), c.member);
  }
}

} // namespace
} // namespace zop
