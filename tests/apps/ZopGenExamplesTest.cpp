// The worked examples of the user's guide: every folder under docs/examples is run through
// zopGen in a copy, and each file in its expected/ must come out byte for byte.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace zop {
namespace {

namespace fs = std::filesystem;
using test::ProgramResult;
using test::Quote;

// Names in expected/ that stand for the run itself, not for files it writes.
constexpr const char* kConsoleFile = "console.txt";
constexpr const char* kExitCodeFile = "exit-code.txt";

// The example folders, by name, so a new folder is a new case.
std::vector<fs::path> ExampleFolders(const fs::path& examples) {
  std::vector<fs::path> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(examples))
    if (entry.is_directory())
      folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end());
  return folders;
}

// Everything of the example but its expected output goes into dir.
void CopyInputs(const fs::path& example, const test::TempDir& dir) {
  for (const fs::directory_entry& entry : fs::directory_iterator(example))
    if (entry.path().filename() != "expected")
      fs::copy(entry.path(), fs::path(dir.path()) / entry.path().filename(), fs::copy_options::recursive);
}

// args.txt holds extra arguments, one a line, placed after main.zop. Existing files are
// overwritten unless args.txt gives its own -zop_overwrite switch.
std::string ExtraArguments(const fs::path& example) {
  std::istringstream lines(test::ReadBytes(example / "args.txt"));
  std::string arguments;
  bool overwriteGiven = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty())
      continue;
    arguments += " " + Quote(line);
    overwriteGiven = overwriteGiven || line.starts_with("-zop_overwrite=");
  }
  return overwriteGiven ? arguments : arguments + " -zop_overwrite=yes";
}

// The run folder stands for the install folder (CMD_EXEC's TEMP lies there) and holds the
// clipboard file; stdin.txt, when given, is the standard input.
ProgramResult RunMain(const fs::path& example, const test::TempDir& dir) {
  const std::string run = dir.path();
  fs::create_directories(fs::path(run) / "TEMP");
  const std::string input = fs::is_regular_file(example / "stdin.txt") ? "stdin.txt" : "/dev/null";
  return test::RunShell("cd " + Quote(run) + " && env -u TZ -u zopgen_logfile -u zopgen_statfile" +
                        " zop_regression_test=yes ZOP_INSTALL_DIR=" + Quote(run) +
                        " ZOP_CLIPBOARD_FILE=" + Quote(run + "/clipboard.txt") + " " +
                        Quote(test::ZopGenPath()) + " main.zop" + ExtraArguments(example) + " <" + input +
                        " 2>&1");
}

// The console text with the run folder's path shown as '.', so it does not depend on
// where the copy lies.
std::string WithoutRunFolder(std::string text, const std::string& run) {
  for (std::size_t at = 0; (at = text.find(run, at)) != std::string::npos; ++at)
    text.replace(at, run.size(), ".");
  return text;
}

TEST(ZopGenExamples, EveryExampleWritesItsExpectedFiles) {
  const char* root = std::getenv("ZOP_TEST_SOURCE_DIR");
  ASSERT_NE(root, nullptr) << "ZOP_TEST_SOURCE_DIR names the source folder";
  const fs::path examples = fs::path(root) / "docs" / "examples";
  const std::vector<fs::path> folders = ExampleFolders(examples);
  ASSERT_FALSE(folders.empty()) << "no example folders under " << examples;

  for (const fs::path& example : folders) {
    const std::string name = example.filename();
    SCOPED_TRACE(name);
    const fs::path expected = example / "expected";
    std::vector<fs::path> files;
    if (fs::is_directory(expected))
      for (const fs::directory_entry& entry : fs::recursive_directory_iterator(expected))
        if (entry.is_regular_file())
          files.push_back(fs::relative(entry.path(), expected));
    if (files.empty()) {
      ADD_FAILURE() << "example " << name << " has no files under expected/";
      continue;
    }

    test::TempDir dir;
    CopyInputs(example, dir);
    const ProgramResult run = RunMain(example, dir);
    const std::string console = WithoutRunFolder(run.output, dir.path());
    const bool exitCodeGiven = fs::is_regular_file(expected / kExitCodeFile);
    const int expectedExit = exitCodeGiven ? std::atoi(test::ReadBytes(expected / kExitCodeFile).c_str()) : 0;
    if (run.exitCode != expectedExit) {
      ADD_FAILURE() << "example " << name << ": zopGen main.zop exited with " << run.exitCode
                    << ", expected " << expectedExit << "\n" << console;
      continue;
    }
    if (exitCodeGiven) {
      EXPECT_EQ(std::to_string(run.exitCode) + "\n", test::ReadBytes(expected / kExitCodeFile))
          << "example " << name << ": expected/" << kExitCodeFile << " is the exit status and a line break";
    }
    if (fs::is_regular_file(expected / kConsoleFile))
      EXPECT_EQ(console, test::ReadBytes(expected / kConsoleFile))
          << "example " << name << ": the console differs from expected/" << kConsoleFile;
    else
      EXPECT_TRUE(test::Messages(console).empty()) << "example " << name << " shows messages\n" << console;

    for (const fs::path& file : files) {
      if (file == kConsoleFile || file == kExitCodeFile)
        continue;
      const fs::path written = fs::path(dir.path()) / file;
      if (!fs::is_regular_file(written)) {
        ADD_FAILURE() << "example " << name << " did not write " << file.string() << "\n" << console;
        continue;
      }
      EXPECT_EQ(test::ReadBytes(written), test::ReadBytes(expected / file))
          << "example " << name << ": " << file.string() << " differs from expected/" << file.string();
    }
  }
}

} // namespace
} // namespace zop
