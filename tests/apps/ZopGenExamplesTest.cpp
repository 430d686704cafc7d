// The worked examples of the user's guide: every folder under docs/examples is run through
// zopGen in a copy, and each file in its expected/ must come out byte for byte.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

namespace fs = std::filesystem;
using test::ProgramResult;
using test::Quote;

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

ProgramResult RunMain(const test::TempDir& dir) {
  return test::RunShell("cd " + Quote(dir.path()) +
                        " && env -u TZ -u zopgen_logfile -u zopgen_statfile zop_regression_test=yes " +
                        Quote(test::ZopGenPath()) + " main.zop -zop_overwrite=yes </dev/null");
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
    const ProgramResult run = RunMain(dir);
    if (run.exitCode != 0) {
      ADD_FAILURE() << "example " << name << ": zopGen main.zop exited with " << run.exitCode << "\n" << run.output;
      continue;
    }
    EXPECT_TRUE(test::Messages(run.output).empty()) << "example " << name << " shows messages\n" << run.output;
    for (const fs::path& file : files) {
      const fs::path written = fs::path(dir.path()) / file;
      if (!fs::is_regular_file(written)) {
        ADD_FAILURE() << "example " << name << " did not write " << file.string() << "\n" << run.output;
        continue;
      }
      EXPECT_EQ(test::ReadBytes(written), test::ReadBytes(expected / file))
          << "example " << name << ": " << file.string() << " differs from expected/" << file.string();
    }
  }
}

} // namespace
} // namespace zop
