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

std::string Main(const std::string& body) {
  return "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN MAIN m()$\n$d :: ZOP:DIRECTORY$\n" + body +
         "\n$END MAIN m()$\n$END ZOP VERSION=\"1.0.0\"$\n";
}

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
    const std::string command = "cd " + Quote(dir.path()) +
                                " && env -u zopgen_logfile -u zopgen_statfile zop_regression_test=yes " +
                                Quote(ZopGenPath()) + " m.zop -zop_overwrite=" + overwrite;
    return test::RunShell(input.empty() ? command + " </dev/null"
                                        : "printf '%s' " + Quote(input) + " | { " + command + "; }");
  }
  std::string Read(const std::string& name) const {
    return std::filesystem::exists(dir / name) ? test::ReadBytes(dir / name) : "(none)";
  }
  // Files left beside the targets, temporary ones included.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir;
};

TEST_F(ZopGenFileCopy, CopiesBytesOrLeavesTheTarget) {
  const std::string copy = "$d:FILE(\"b.bin\") = d:FILE(\"a.bin\")$";
  const std::string bytes = AllBytes();
  const struct {
    const char* what;
    std::string body;
    const char* overwrite;
    const char* input;
    mode_t sourceMode, targetMode; // 0: no such file
    std::vector<std::string> symbols;
    std::string target; // b.bin afterwards
  } cases[] = {
      {"new target", copy, "yes", "", 0644, 0, {}, bytes},
      {"longer target replaced", copy, "yes", "", 0644, 0600, {}, bytes},
      {"into a new folder", "$d:FILE(\"sub/c.bin\") = d:FILE(\"a.bin\")$", "yes", "", 0644, 0, {}, "(none)"},
      {"onto itself", "$d:FILE(\"a.bin\") = d:FILE(\"a.bin\")$", "yes", "", 0644, 0, {}, "(none)"},
      {"onto itself, other spelling", "$d:FILE(\"./a.bin\") = d:FILE(\"a.bin\")$", "yes", "", 0644, 0, {}, "(none)"},
      {"missing source", copy, "yes", "", 0, 0600, {"ERR_EXEC_SCRIPT_FILE_1"}, "old target"},
      {"missing source folder", "$d:FILE(\"b.bin\") = d:FILE(\"none/a.bin\")$", "yes", "", 0644, 0600,
       {"ERR_EXEC_SCRIPT_FILE_1", "ERR_EXEC_SCRIPT_FILE_5"}, "old target"},
      {"write-only source", copy, "yes", "", 0200, 0600, {"ERR_EXEC_SCRIPT_FILE_14"}, "old target"},
      {"folder as source", "$d:FILE(\"b.bin\") = d:FILE(\"sub\")$", "yes", "", 0644, 0600,
       {"ERR_EXEC_SCRIPT_FILE_15"}, "old target"},
      {"read-only target", copy, "yes", "", 0644, 0444, {"ERR_EXEC_SCRIPT_FILE_3"}, "old target"},
      {"asked, then no", copy, "no", "an", 0644, 0600, {}, "old target"},
      {"asked, then yes", copy, "no", "ay", 0644, 0600, {}, bytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir / "sub");
    for (const char* name : {"a.bin", "b.bin"})
      std::filesystem::remove(dir / name);
    if (c.sourceMode) {
      test::WriteBytes(dir / "a.bin", bytes);
      ::chmod((dir / "a.bin").c_str(), c.sourceMode);
    }
    if (c.targetMode) {
      test::WriteBytes(dir / "b.bin", "old target");
      ::chmod((dir / "b.bin").c_str(), c.targetMode);
    }
    struct stat source {};
    ::stat((dir / "a.bin").c_str(), &source);
    const ino_t sourceInode = source.st_ino;
    if (c.body.find("d:FILE(\"sub\")") != std::string::npos)
      std::filesystem::create_directories(dir / "sub");
    const ProgramResult run = Run(c.body, c.overwrite, c.input);
    EXPECT_EQ(run.exitCode, c.symbols.empty() ? 0 : 1) << run.output;
    EXPECT_EQ(Messages(run.output), c.symbols) << run.output;
    EXPECT_EQ(Read("b.bin"), c.target);
    if (c.sourceMode & 0400) {
      EXPECT_EQ(Read("a.bin"), bytes);
    }
    if (c.body.find("sub/c.bin") != std::string::npos) {
      EXPECT_EQ(Read("sub/c.bin"), bytes);
    }
    // The replaced target keeps its mode.
    if (c.targetMode && c.target == bytes) {
      struct stat st {};
      ASSERT_EQ(::stat((dir / "b.bin").c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, c.targetMode);
    }
    if (c.body.find("FILE(\"./a.bin\")") != std::string::npos || c.body.find("FILE(\"a.bin\") =") != std::string::npos) {
      struct stat st {};
      ASSERT_EQ(::stat((dir / "a.bin").c_str(), &st), 0);
      EXPECT_EQ(st.st_ino, sourceInode) << "a copy onto itself replaced the file";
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
  std::filesystem::create_symlink("real.bin", dir / "link.bin");
  std::filesystem::create_symlink("a.bin", dir / "self.bin");
  const ProgramResult run =
      Run("$d:FILE(\"link.bin\") = d:FILE(\"a.bin\")$\n$d:FILE(\"self.bin\") = d:FILE(\"a.bin\")$", "yes", "");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.bin"));
  EXPECT_EQ(Read("real.bin"), "source");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "self.bin"));
  EXPECT_EQ(Read("a.bin"), "source");
}

} // namespace
} // namespace zop
