// zopGen copying one file onto another (FILE = FILE): the bytes arrive unchanged, and a
// copy that must not or cannot happen leaves the target as it was.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace zop {
namespace {

using test::Messages;
using test::ProgramResult;
using test::Quote;
using test::ZopGenPath;

// Runs zopGen on a one-line script that copies a file, then compares the folder's contents with
// what the case expects. Main wraps the copy statement in a complete script that declares the
// directory d, and the fixture's Run writes it to m.zop and starts the program through a shell.
// The tests set up files first, call Run once per case, and then check exit code, message symbols,
// bytes, modes and inodes. The cases of the table share one temporary folder, so each must clear
// what the one before it left.
std::string Main(const std::string& body) {
  return "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN MAIN m()$\n$d :: ZOP:DIRECTORY$\n" + body +
         "\n$END MAIN m()$\n$END ZOP VERSION=\"1.0.0\"$\n";
}

// Gives 259 bytes: every byte value once, zero included, then "\r\r\n". A copy that stopped at a
// zero byte or converted line ends would change them.
std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b)
    bytes += static_cast<char>(b);
  return bytes + "\r\r\n";
}

class ZopGenFileCopy : public ::testing::Test {
protected:
  // zopGen on m.zop in the fixture folder; input is all of standard input.
  ProgramResult Run(const std::string& body, const std::string& overwrite, const std::string& input) {
    test::WriteBytes(dir / "m.zop", Main(body));
    // The two -u options drop log and statistics settings inherited from the caller's environment,
    // so they cannot alter the run.
    const std::string command = "cd " + Quote(dir.path()) +
                                " && env -u zopgen_logfile -u zopgen_statfile zop_regression_test=yes " +
                                Quote(ZopGenPath()) + " m.zop -zop_overwrite=" + overwrite;
    // With no input, /dev/null gives end of file at once, so a question cannot wait on a terminal.
    // Otherwise the braces are needed: without them the pipe would feed only cd, not zopGen.
    return test::RunShell(input.empty() ? command + " </dev/null"
                                        : "printf '%s' " + Quote(input) + " | { " + command + "; }");
  }
  // The "(none)" text lets a comparison tell a missing file from an empty one.
  std::string Read(const std::string& name) const {
    return std::filesystem::exists(dir / name) ? test::ReadBytes(dir / name) : "(none)";
  }
  // Files left beside the targets, temporary ones included.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no fixed order.
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir;
};

// Each case copies source to target after making a.bin (the bytes, sourceMode) and
// b.bin ("old", targetMode); a mode 0 makes no file.
TEST_F(ZopGenFileCopy, CopiesBytesOrLeavesTheTarget) {
  const std::string bytes = AllBytes();
  const struct {
    const char* what;
    const char* target;
    const char* source;
    const char* overwrite;
    // "an" is two answers: a to be asked for each file, then n to refuse this one.
    const char* input;
    mode_t sourceMode, targetMode;
    // Expected message symbols in order; an empty list also means exit code 0.
    std::vector<std::string> symbols;
    bool copied; // else b.bin stays as it was
  } cases[] = {
      {"new target", "b.bin", "a.bin", "yes", "", 0644, 0, {}, true},
      {"longer target replaced", "b.bin", "a.bin", "yes", "", 0644, 0600, {}, true},
      {"into a new folder", "sub/c.bin", "a.bin", "yes", "", 0644, 0600, {}, true},
      {"onto itself", "a.bin", "a.bin", "yes", "", 0644, 0600, {}, false},
      {"onto itself, other spelling", "./a.bin", "a.bin", "yes", "", 0644, 0600, {}, false},
      {"missing source", "b.bin", "a.bin", "yes", "", 0, 0600, {"ERR_EXEC_SCRIPT_FILE_1"}, false},
      {"missing source folder", "b.bin", "none/a.bin", "yes", "", 0644, 0600,
       {"ERR_EXEC_SCRIPT_FILE_1", "ERR_EXEC_SCRIPT_FILE_5"}, false},
      {"write-only source", "b.bin", "a.bin", "yes", "", 0200, 0600, {"ERR_EXEC_SCRIPT_FILE_14"}, false},
      {"folder as source", "b.bin", "sub", "yes", "", 0644, 0600, {"ERR_EXEC_SCRIPT_FILE_15"}, false},
      {"read-only target", "b.bin", "a.bin", "yes", "", 0644, 0444, {"ERR_EXEC_SCRIPT_FILE_3"}, false},
      {"asked, then no", "b.bin", "a.bin", "no", "an", 0644, 0600, {}, false},
      {"asked, then yes", "b.bin", "a.bin", "no", "ay", 0644, 0600, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir / "sub");
    for (const char* name : {"a.bin", "b.bin"})
      std::filesystem::remove(dir / name);
    if (c.sourceMode) {
      // The mode is set after writing, since a mode such as 0200 or 0444 should bind zopGen, not
      // the setup.
      test::WriteBytes(dir / "a.bin", bytes);
      ::chmod((dir / "a.bin").c_str(), c.sourceMode);
    }
    if (c.targetMode) {
      test::WriteBytes(dir / "b.bin", "old");
      ::chmod((dir / "b.bin").c_str(), c.targetMode);
    }
    if (std::string(c.source) == "sub")
      std::filesystem::create_directories(dir / "sub");
    struct stat before {};
    ::stat((dir / "a.bin").c_str(), &before);

    const ProgramResult run =
        Run(std::string("$d:FILE(\"") + c.target + "\") = d:FILE(\"" + c.source + "\")$", c.overwrite, c.input);
    EXPECT_EQ(run.exitCode, c.symbols.empty() ? 0 : 1) << run.output;
    EXPECT_EQ(Messages(run.output), c.symbols) << run.output;
    if (c.copied) {
      EXPECT_EQ(Read(c.target), bytes);
      struct stat st {};
      ASSERT_EQ(::stat((dir / c.target).c_str(), &st), 0);
      // targetMode describes b.bin, so the copy to sub/c.bin has no earlier mode to compare.
      if (c.targetMode && std::string(c.target) == "b.bin") { // a replaced target keeps its mode
        EXPECT_EQ(st.st_mode & 0777, c.targetMode);
      }
    } else {
      EXPECT_EQ(Read("b.bin"), c.targetMode ? "old" : "(none)");
    }
    // Skips the missing source (0) and the write-only one (0200), which the test itself may be
    // unable to read.
    if (c.sourceMode & 0400) {
      EXPECT_EQ(Read("a.bin"), bytes);
      struct stat after {};
      ::stat((dir / "a.bin").c_str(), &after);
      // A self-copy through a temporary file and a rename would keep the bytes but change the
      // inode.
      EXPECT_EQ(after.st_ino, before.st_ino) << "the source was replaced";
    }
    for (const std::string& name : Names())
      EXPECT_NE(name.front(), '.') << "left behind: " << name;
  }
}

// The missing source is named with the folder searched.
TEST_F(ZopGenFileCopy, MissingSourceIsNamed) {
  const ProgramResult run = Run("$d:FILE(\"b.bin\") = d:FILE(\"a.bin\")$", "yes", "");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("File a.bin can not be found within search path " + dir.path() + "/"), std::string::npos)
      << run.output;
  EXPECT_FALSE(std::filesystem::exists(dir / "b.bin"));
}

// A symbolic link as target names the file that gets the bytes; a link to the source
// is the source itself.
TEST_F(ZopGenFileCopy, LinksAreFollowed) {
  test::WriteBytes(dir / "a.bin", "source");
  test::WriteBytes(dir / "real.bin", "old");
  // The relative link text resolves from the link's own folder, so it points at real.bin beside
  // it.
  std::filesystem::create_symlink("real.bin", dir / "link.bin");
  std::filesystem::create_symlink("a.bin", dir / "self.bin");
  const ProgramResult run =
      Run("$d:FILE(\"link.bin\") = d:FILE(\"a.bin\")$\n$d:FILE(\"self.bin\") = d:FILE(\"a.bin\")$", "yes", "");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // Fails if the copy replaced the link itself with a regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.bin"));
  EXPECT_EQ(Read("real.bin"), "source");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "self.bin"));
  EXPECT_EQ(Read("a.bin"), "source");
}

} // namespace
} // namespace zop
