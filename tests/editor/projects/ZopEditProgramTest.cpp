/*
 * Runs the built program through a shell and judges it by its exit code and by what it leaves on
 * disk. Each test prepares private folders, runs the program to its end and only then reads the
 * profile it wrote.
 */
#include "editor/shell/AppProfile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zop {
namespace {

namespace fs = std::filesystem;

std::u16string U16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// zopEdit itself, started from a shell with a home, profile and runtime folder of its own,
// German, ending once its window is on screen.
class Program : public testing::Test {
protected:
  void SetUp() override {
    for (const char* folder : {"home", "config", "runtime", "work/rel"})
      fs::create_directories(temp / folder);
    // Replaces the mode instead of adding to it, so that only the owner has access, as a runtime
    // folder requires.
    fs::permissions(temp / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  }

  test::ProgramResult Run(const std::string& arguments) {
    // The cd makes relative arguments count from the work folder. The arguments go in unquoted, so
    // the shell splits them, and error output joins the result for the failure message.
    return test::RunShell("cd " + test::Quote(temp / "work") + " && HOME=" + test::Quote(temp / "home") +
                          " XDG_CONFIG_HOME=" + test::Quote(temp / "config") + " XDG_RUNTIME_DIR=" +
                          test::Quote(temp / "runtime") +
                          " LANGUAGE=de LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen ZOP_EDIT_QUIT_WHEN_SHOWN=1 " +
                          test::kEndHungRun + test::Quote(ZOPEDIT_PATH) + " " + arguments + " 2>&1");
  }

  CAppProfile Profile() { return CAppProfile(U16(temp / "config/Vendrel/ZOP-2019/zopEdit.conf")); }

  test::TempDir temp;
};

TEST_F(Program, AFirstStartWritesTheProfileDefaultsAndEndsWhenShown) {
  const test::ProgramResult result = Run("");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const std::u16string documents = U16(temp / "home/Documents/ZOP");
  EXPECT_TRUE(fs::is_directory(temp / "home/Documents/ZOP"));
  CAppProfile profile = Profile();
  EXPECT_EQ(profile.GetProfileString(u"SectionFolder", u"EntryNewWorkspaceFolder", u""), documents);
  // The default "<missing>" tells an entry stored as empty from one that was not written.
  EXPECT_EQ(profile.GetProfileString(u"SectionFolder", u"EntryPathFileLastProject", u"<missing>"), u"");
  EXPECT_EQ(profile.GetProfileInt(u"SectionState", u"EntryStartPage", 0), 1);
}

TEST_F(Program, AProjectNamedRelativelyOpensByItsAbsolutePath) {
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program starts.
  std::ofstream(temp / "work/rel/a.zopEdit") << "<zopEdit version=\"3.0.0\"/>";
  const test::ProgramResult result = Run("rel/a.zopEdit");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Profile().GetProfileString(u"SectionFolder", u"EntryPathFileLastProject", u""),
            U16(temp / "work/rel/a.zopEdit"));
}

} // namespace
} // namespace zop
