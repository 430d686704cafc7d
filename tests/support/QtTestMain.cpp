// The main of the GUI test programs: a private HOME, configuration and runtime folder per
// run, so that no test reads or writes the user's profile or meets another run's
// instances, then one QApplication on the offscreen platform for every test.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>

namespace {

std::string MakeRunFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/zop-gui-test-XXXXXX";
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("mkdtemp failed");
  return pattern;
}

void MakePrivateFolder(const std::string& path) {
  std::filesystem::create_directories(path);
  chmod(path.c_str(), 0700);
}

} // namespace

int main(int argc, char** argv) {
  const std::string run = MakeRunFolder();
  MakePrivateFolder(run + "/home");
  MakePrivateFolder(run + "/config");
  MakePrivateFolder(run + "/runtime");
  setenv("HOME", (run + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (run + "/config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (run + "/runtime").c_str(), 1);
  // An empty value would make Qt pick a real display; only a test may choose one itself.
  if (const char* platform = std::getenv("QT_QPA_PLATFORM"); !platform || !*platform)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

  int result = 0;
  {
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  std::filesystem::remove_all(run, ignored);
  return result;
}
