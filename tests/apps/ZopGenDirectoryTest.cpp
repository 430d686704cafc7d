// zopGen with directory variables: several folders, sub-directories, MKDIR, SET_PATH and
// FILENAMES, judged by the folders and files a run leaves and the messages it shows.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

using test::Messages;
using test::ProgramResult;
using test::Quote;
using test::ZopGenPath;

// A source of kind declared as declaration with body.
std::string Source(const std::string& kind, const std::string& declaration, const std::string& body) {
  return "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN " + kind + " " + declaration + "$\n" + body + "\n$END " + kind + " " +
         declaration + "$\n$END ZOP VERSION=\"1.0.0\"$\n";
}

// Line 3 of every MAIN: the script's folder.
const std::string kDirectory = "$d :: ZOP:DIRECTORY$\n";

// A list loaded from a TYPE with one member, refilled by FILENAMES and written one path
// a line into out.
std::string ListNames(const std::string& directory, const std::string& pattern) {
  return "$h :: ZOP:DIRECTORY$\n$::Names :: ZOP:TYPE = h:FILE(\"Names.zdt\")$\n"
         "$names :: Names = h:FILE(\"names.txt\")$\n"
         "$names = " + directory + ":FILENAMES(" + pattern + ")$\n$out :: STREAM$\n$BEGIN ALL names$\n"
         "$out += \"$names:n$\\n\"$\n$END ALL names$\n";
}

class ZopGenDirectories : public ::testing::Test {
protected:
  ZopGenDirectories() {
    Write("Names.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::Names = ::LIST{ n::IDENTIFIER }\n$\n"
                       "$END ZOP VERSION=\"1.0.0\"$\n");
    Write("names.txt", "old");
    for (const char* name : {"in/Z.txt", "in/a.txt", "in/b.txt", "in/x.dat", "in/sub/c.TXT", "f", "notes.txt",
                             "one/a.txt", "two/x.txt"})
      Write(name, "");
  }

  void Write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(dir / name).parent_path());
    test::WriteBytes(dir / name, bytes);
  }
  std::string Read(const std::string& name) const {
    return std::filesystem::exists(dir / name) ? test::ReadBytes(dir / name) : "(none)";
  }
  // <P> in text stands for the folder of the MAIN script.
  std::string Expand(std::string text) const {
    for (std::size_t at = 0; (at = text.find("<P>", at)) != std::string::npos; at += dir.path().size())
      text.replace(at, 3, dir.path());
    return text;
  }

  // Runs m.zop holding MAIN m(parameters) with body, in regression mode.
  ProgramResult RunMain(const std::string& body, const std::string& parameters = "",
                        const std::string& arguments = "") {
    std::filesystem::remove(dir / "out.txt");
    Write("m.zop", Source("MAIN", "m(" + parameters + ")", body));
    return test::RunShell("cd " + Quote(dir.path()) + " && env -u zopgen_logfile -u zopgen_statfile " +
                          "zop_regression_test=yes " + test::kEndHungRun + Quote(ZopGenPath()) + " m.zop " + arguments +
                          " -zop_overwrite=yes </dev/null");
  }

  test::TempDir dir;
};

// The files of a folder and its sub-folders as full paths in byte order, matched without
// regard to case; a pattern that matches nothing empties the list.
TEST_F(ZopGenDirectories, FolderListedIntoAFile) {
  const std::string body = kDirectory + "$d:SET_PATH(\"in\")$\n" + ListNames("d", "pat") +
                           "$o :: ZOP:DIRECTORY$\n$o:SET_PATH(\"gen/list\")$\n$o:MKDIR()$\n"
                           "$o:FILE(\"list.txt\") = out$\n$have :: BOOL = o:FILE(\"list.txt\")$\n"
                           "$miss :: BOOL = o:FILE(\"none.txt\")$\n$flags :: STREAM = \"$have$ $miss$\\n\"$\n"
                           "$o:FILE(\"flags.txt\") = flags$";
  const struct {
    const char* pattern;
    std::string list;
  } cases[] = {
      {"*.txt", "<P>/in/Z.txt\n<P>/in/a.txt\n<P>/in/b.txt\n<P>/in/sub/c.TXT\n"},
      {"?.DAT", "<P>/in/x.dat\n"},
      {"*.none", ""},
  };
  // The same into a declared STRING list.
  std::string declared = body;
  declared.replace(declared.find("$::Names"), declared.find("$names = ") - declared.find("$::Names"),
                   "$names :: STRING[]$\n");
  declared.replace(declared.find("$names:n$"), 9, "$names:names$");
  for (const std::string* script : {&body, static_cast<const std::string*>(&declared)})
    for (const auto& c : cases) {
      SCOPED_TRACE(*script + c.pattern);
      const ProgramResult run = RunMain(*script, "#pat::STREAM", std::string("'pat=") + c.pattern + "'");
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_TRUE(Messages(run.output).empty()) << run.output;
      EXPECT_EQ(Read("gen/list/list.txt"), Expand(c.list)) << run.output;
      EXPECT_EQ(Read("gen/list/flags.txt"), "TRUE FALSE\n");
    }
}

// A listing holds regular files and links to them; devices, pipes, sockets and broken
// links are left out.
TEST_F(ZopGenDirectories, ListingHoldsRegularFilesOnly) {
  Write("special/a.txt", "a");
  ASSERT_EQ(::mkfifo((dir / "special/fifo").c_str(), 0644), 0);
  const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socketFd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir / "special/sock";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  std::filesystem::create_symlink("a.txt", dir / "special/link");
  std::filesystem::create_symlink("/dev/null", dir / "special/null");
  std::filesystem::create_symlink("missing", dir / "special/broken");
  const ProgramResult run = RunMain(kDirectory + "$d:SET_PATH(\"special\")$\n" + ListNames("d", "\"*\"") +
                                    "$e :: ZOP:DIRECTORY$\n$e:FILE(\"out.txt\") = out$");
  ::close(socketFd);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Messages(run.output).empty()) << run.output;
  EXPECT_EQ(Read("out.txt"), Expand("<P>/special/a.txt\n<P>/special/link\n"));
}

// Each case's statements follow kDirectory; out.txt is written through e, a directory
// of the script's folder, so a case may move d.
TEST_F(ZopGenDirectories, MakeSetAndListFolders) {
  const std::string write = "\n$e :: ZOP:DIRECTORY$\n$e:FILE(\"out.txt\") = out$";
  const std::string both = "$two :: ZOP:DIRECTORY$\n$two:SET_PATH(\"one;two\")$\n";
  const struct {
    std::string lines;
    const char* symbol; // the one message, exit 1; none: exit 0
    std::string text;   // of the message when there is one, else of out.txt
    const char* folder; // that must exist afterwards, "" for none
  } cases[] = {
      {"$v :: STREAM = d:MKDIR(\"sub/dir\")$\n$w :: STREAM = d:MKDIR(\"sub/dir\")$\n$out :: STREAM = \"$v$|$w$\"$",
       "", "<P>/sub/dir|<P>/sub/dir", "sub/dir"},
      {"$out :: STREAM = d:MKDIR(\"/\")$", "", "/", ""},
      {"$ZOP:DIRECTORY:MKDIR(d, \"x\")$\n$out :: STREAM = \"-\"$", "", "-", "x"},
      {"$out :: STREAM = d:MKDIR()$", "", "<P>", ""},
      {"$d:MKDIR(\"f\")$", "ERR_EXEC_SCRIPT_FILE_6", "Can not create directory <P>/f\n", ""},
      {"$d:MKDIR(\"f/below\")$", "ERR_EXEC_SCRIPT_FILE_6", "Can not create directory <P>/f/below\n", ""},
      {"$d:MKDIR(\"a?b\")$", "ERR_EXEC_SCRIPT_FILE_7", "Directory name a?b contains invalid character '?'\n", ""},
      // The directory's own folder is checked too, with or without a name below it.
      {"$d:SET_PATH(\"a<b\")$\n$out :: STREAM = d:MKDIR()$", "ERR_EXEC_SCRIPT_FILE_7",
       "Directory name <P>/a<b contains invalid character '<'\n", ""},
      {"$d:SET_PATH(\"a<b\")$\n$out :: STREAM = d:MKDIR(\"sub\")$", "ERR_EXEC_SCRIPT_FILE_7",
       "Directory name <P>/a<b/sub contains invalid character '<'\n", ""},
      // A vertical bar is no invalid character.
      {"$out :: STREAM = d:MKDIR(\"a|b\")$", "", "<P>/a|b", "a|b"},
      {"$ZOP:DIRECTORY:MKDIR(d)$", "ERR_DECL_SCRIPT_MACRO_2", "", ""},
      {"$s :: STREAM$\n$ZOP:DIRECTORY:MKDIR(s, \"x\")$", "ERR_DECL_SCRIPT_MACRO_3", "", ""},
      // The run goes on after the message.
      {"$d:SET_PATH(\"notes.txt\")$\n$f :: ZOP:DIRECTORY$\n$f:MKDIR(\"after\")$\n$out :: STREAM$", "ERR_EXEC_SCRIPT_FILE_5",
       "Directory <P>/notes.txt does not exist\n", "after"},
      {"$d:SET_PATH(\"later\")$\n$out :: STREAM = d:MKDIR()$", "", "<P>/later", "later"},
      {both + "$b :: BOOL = two:FILE(\"x.txt\")$\n$out :: STREAM = \"$b$\"$\n$BEGIN IF two:FILE(\"x.txt\")$\n"
              "$out += \" body\"$\n$END IF two:FILE(\"x.txt\")$",
       "", "TRUE body", ""},
      {both + "$b :: BOOL = two:FILE(\"none.txt\")$\n$out :: STREAM = \"$b$\"$", "", "FALSE", ""},
      {both + ListNames("two", "\"*.txt\""), "", "<P>/one/a.txt\n<P>/two/x.txt\n", ""},
      {"$h :: ZOP:DIRECTORY$\n$::Names :: ZOP:TYPE = h:FILE(\"Names.zdt\")$\n$names :: Names = h:FILE(\"names.txt\")$\n"
       "$BEGIN ALL names$\n$names = d:FILENAMES(\"*\")$\n$END ALL names$",
       "ERR_DECL_SCRIPT_VAR_9", "Operand types are not compatible with this operation\n", ""},
      {both + "$two:sub :: ZOP:DIRECTORY$\n$two:sub:SET_PATH(\"s\")$\n$out :: STREAM = two:sub:MKDIR()$", "",
       "<P>/one/s", "one/s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const ProgramResult run = RunMain(kDirectory + c.lines + write);
    if (*c.symbol) {
      EXPECT_EQ(run.exitCode, 1) << run.output;
      EXPECT_EQ(Messages(run.output), std::vector<std::string>{c.symbol}) << run.output;
      EXPECT_NE(run.output.find(Expand(c.text)), std::string::npos) << run.output;

    } else {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_TRUE(Messages(run.output).empty()) << run.output;
      EXPECT_EQ(Read("out.txt"), Expand(c.text));
    }
    if (*c.folder) {
      EXPECT_TRUE(std::filesystem::is_directory(dir / c.folder)) << c.folder;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "a<b"));
  EXPECT_FALSE(std::filesystem::exists(dir / "a?b"));
}

// A method written without its directory never runs on the directory an earlier call
// named: with or without such a call before it, the run gives the same message and
// makes nothing.
TEST_F(ZopGenDirectories, MethodWithoutDirectoryTakesNoEarlierOne) {
  const std::string earlier = "$d:MKDIR(\"x\")$\n$d:FILE(\"a.txt\") = s$\n$c :: STREAM = d:FILE(\"a.txt\")$\n";
  for (const char* line : {"$FILE(\"b.txt\") = s$", "$y :: STREAM = FILE(\"a.txt\")$", "$MKDIR(\"y\")$"}) {
    SCOPED_TRACE(line);
    const ProgramResult alone = RunMain(kDirectory + "$s :: STREAM = \"s\"$\n" + line);
    const ProgramResult after = RunMain(kDirectory + "$s :: STREAM = \"s\"$\n" + earlier + line);
    EXPECT_EQ(alone.exitCode, 1) << alone.output;
    EXPECT_EQ(after.exitCode, 1) << after.output;
    EXPECT_EQ(Messages(after.output), Messages(alone.output)) << after.output;
    EXPECT_EQ(Read("a.txt"), "s");
    EXPECT_EQ(Read("b.txt"), "(none)");
    EXPECT_FALSE(std::filesystem::exists(dir / "y"));
  }
}

// A directory of several folders reads from any of them and writes into the first.
TEST_F(ZopGenDirectories, SeveralFoldersWriteIntoTheFirst) {
  const ProgramResult run =
      RunMain(kDirectory + "$two :: ZOP:DIRECTORY$\n$two:SET_PATH(\"one;two\")$\n$t :: STREAM = \"w\"$\n"
                           "$two:FILE(\"w.txt\") = t$\n$two:FILE(\"copy.txt\") = two:FILE(\"x.txt\")$");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Messages(run.output).empty()) << run.output;
  EXPECT_EQ(Read("one/w.txt"), "w");
  EXPECT_EQ(Read("one/copy.txt"), "");
  EXPECT_EQ(Read("two/w.txt"), "(none)");
  EXPECT_EQ(Read("two/copy.txt"), "(none)");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "one"), {}), 3);
}

// A SCRIPT makes a sub-directory of the caller's directory; the caller writes into it.
TEST_F(ZopGenDirectories, DirectoryParameterGetsASubDirectory) {
  Write("Sub.zsc", Source("SCRIPT", "Sub(&out::ZOP:DIRECTORY)",
                          "$out:gen :: ZOP:DIRECTORY$\n$out:gen:SET_PATH(\"gen\")$\n$out:gen:MKDIR()$"));
  const ProgramResult run = RunMain(kDirectory + "$Sub() :: ZOP:SCRIPT = d:FILE(\"Sub.zsc\")$\n$Sub(d)$\n"
                                                 "$t :: STREAM = \"x\"$\n$d:gen:FILE(\"x.txt\") = t$");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Messages(run.output).empty()) << run.output;
  EXPECT_EQ(Read("gen/x.txt"), "x");
}

// MAIN's directory parameter takes its folder from the command line, as SET_PATH does.
TEST_F(ZopGenDirectories, MainDirectoryParameterTakesItsFolder) {
  std::filesystem::create_directories(dir / "gen");
  const ProgramResult run =
      RunMain("$t :: STREAM = \"x\"$\n$out:FILE(\"x.txt\") = t$", "#out::ZOP:DIRECTORY", "out=gen");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Messages(run.output).empty()) << run.output;
  EXPECT_EQ(Read("gen/x.txt"), "x");
  EXPECT_FALSE(std::filesystem::exists(dir / "x.txt"));
}

} // namespace
} // namespace zop
