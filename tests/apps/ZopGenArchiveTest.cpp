// zopGen with a directory that names a zip archive: members read, written and listed
// like files, the names and archives that must stay untouched, and the private scratch
// folder, judged by what python3's zipfile finds and by the folders a run leaves.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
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

// A file that stopped being an archive during the run: libzip's failure names it.
TEST_F(ZopGenArchives, BrokenArchiveIsNamed) {
  const std::string broken = "$z :: ZOP:DIRECTORY$\n$z:SET_PATH(\"data.zip\")$\n$g :: STREAM = \"no zip\"$\n"
                             "$d:FILE(\"data.zip\") = g$\n";
  const struct {
    const char* lines;
    const char* symbol;
    const char* text;
  } cases[] = {
      {"$s :: STREAM = z:FILE(\"a.txt\")$", "ERR_EXEC_SCRIPT_FILE_11", "Reading file <P>/data.zip fails"},
      {"$z:FILE(\"a.txt\") = g$", "ERR_EXEC_SCRIPT_FILE_12", "Writing file <P>/data.zip fails"},
      {"$m :: STRING[]$\n$m = z:FILENAMES(\"*\")$", "ERR_EXEC_SCRIPT_FILE_11", "Reading file <P>/data.zip fails"},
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

} // namespace
} // namespace zop
