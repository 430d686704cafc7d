#include "editor/shell/AssociatedProgram.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace zop {
namespace {

// The folder of the MIME database the system has.
std::string SystemMimeFolder() {
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    const std::string folder = list.substr(start, end - start) + "/mime";
    if (std::filesystem::exists(folder + "/mime.cache"))
      return folder;
    start = end + 1;
  }
  return {};
}

// XDG folders of the test's own, with two programs and their desktop entries; the MIME
// database is the system's.
class AssociatedProgramTest : public testing::Test {
protected:
  void SetUp() override {
    const std::string mime = SystemMimeFolder();
    if (mime.empty())
      GTEST_SKIP() << "no MIME database";
    for (const char* folder : {"config", "system-config", "data/applications", "system/applications", "bin"})
      std::filesystem::create_directories(dir_ / folder);
    std::filesystem::create_directory_symlink(mime, dir_ / "system/mime");
    environment_.Set("XDG_CONFIG_HOME", dir_ / "config");
    environment_.Set("XDG_CONFIG_DIRS", dir_ / "system-config");
    environment_.Set("XDG_DATA_HOME", dir_ / "data");
    environment_.Set("XDG_DATA_DIRS", dir_ / "system");
    environment_.Set("XDG_CURRENT_DESKTOP", "ZopDesk");
    environment_.Set("PATH", dir_ / "bin");
    MakeProgram(dir_ / "bin/zop-viewer");
    MakeProgram(dir_ / "my editor");
  }

  static void MakeProgram(const std::string& path) {
    test::WriteBytes(path, "#!/bin/sh\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  void Write(const std::string& name, const std::string& text) { test::WriteBytes(dir_ / name, text); }
  std::u16string Path(const std::string& name) const { return dir_.utf16(name); }

  test::TempDir dir_;
  test::ScopedEnvironment environment_;
};

TEST_F(AssociatedProgramTest, TakesTheFirstInstalledDefaultApplication) {
  Write("data/applications/editor.desktop",
        "[Desktop Entry]\nName=Editor\nExec=\"" + dir_.path() + "/my editor\" --new %F\n");
  Write("system/applications/viewer.desktop", "[Desktop Entry]\nExec=zop-viewer %u\n[Desktop Action x]\nExec=no\n");
  Write("config/mimeapps.list",
        "[Added Associations]\ntext/plain=viewer.desktop;\n"
        "[Default Applications]\ntext/plain=gone.desktop;editor.desktop;viewer.desktop\n");
  EXPECT_EQ(GetAssociatedProgram(u".txt"), Path("my editor"));
  EXPECT_EQ(GetAssociatedProgram(u"txt"), Path("my editor"));

  // The desktop's own list counts first; a program is searched in PATH.
  Write("config/zopdesk-mimeapps.list", "[Default Applications]\ntext/plain=viewer.desktop\n");
  EXPECT_EQ(GetAssociatedProgram(u".txt"), Path("bin/zop-viewer"));
}

TEST_F(AssociatedProgramTest, FallsBackToAssociationsAndTheCache) {
  Write("system/applications/viewer.desktop", "[Desktop Entry]\nExec=zop-viewer\n");
  Write("system/applications/hidden.desktop", "[Desktop Entry]\nExec=zop-viewer\nHidden=true\n");
  Write("system/applications/mimeinfo.cache", "[MIME Cache]\ntext/html=hidden.desktop;viewer.desktop;\n");
  Write("system-config/mimeapps.list", "[Added Associations]\nimage/png=missing.desktop;viewer.desktop\n");
  EXPECT_EQ(GetAssociatedProgram(u".png"), Path("bin/zop-viewer"));
  EXPECT_EQ(GetAssociatedProgram(u".html"), Path("bin/zop-viewer"));
}

TEST_F(AssociatedProgramTest, GivesNothingWithoutAnInstalledApplication) {
  Write("system/applications/broken.desktop", "[Desktop Entry]\nExec=not-installed %f\n");
  Write("config/mimeapps.list", "[Default Applications]\ntext/plain=broken.desktop\n");
  EXPECT_EQ(GetAssociatedProgram(u".txt"), u"");
  EXPECT_EQ(GetAssociatedProgram(u".zzq-unknown"), u"");
  EXPECT_EQ(GetAssociatedProgram(u""), u"");
  EXPECT_EQ(GetAssociatedProgram(u"."), u"");
}

} // namespace
} // namespace zop
