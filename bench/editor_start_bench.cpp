// Start-up of a Qt main window on the offscreen platform: the bare Qt program beside
// this bench, and zopEdit (ZOP_EDIT_QUIT_WHEN_SHOWN=1) once it is built.
//
//   editor_start_bench [zopEdit program]
//
// Prints the median wall time of kStarts starts and the median peak resident memory of
// the program, and zopEdit's ratios to the bare program; exits non-zero only when a start
// fails, never because of a timing.

#include "BenchHarness.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace zop::bench;

constexpr int kStarts = 10;

struct Program {
  std::string name;
  std::string path;
  std::vector<std::string> settings; // NAME=value added to the environment
  std::vector<double> ms;
  std::vector<double> peakKiB;
};

bool IsProgram(const std::string& path) {
  struct stat facts;
  return ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Runs the program once in folder, on the offscreen platform and with a runtime folder of
// its own there.
void Start(Program& program, const std::string& folder, bool measured) {
  std::vector<std::string> settings = program.settings;
  settings.push_back("QT_QPA_PLATFORM=offscreen");
  settings.push_back("XDG_RUNTIME_DIR=" + folder + "/runtime");
  std::vector<char*> env;
  for (char* entry : CleanEnvironment()) {
    const std::string text = entry ? entry : "";
    if (entry && text.rfind("QT_QPA_PLATFORM=", 0) != 0 && text.rfind("XDG_RUNTIME_DIR=", 0) != 0)
      env.push_back(entry);
  }
  for (std::string& setting : settings)
    env.push_back(setting.data());
  env.push_back(nullptr);
  char* argv[] = {program.path.data(), nullptr};
  const ChildRun run = RunChild(argv, env.data(), folder, folder + "/console.txt");
  if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
    Fail(program.name + " did not start and end cleanly");
  if (measured) {
    program.ms.push_back(run.ms);
    program.peakKiB.push_back(static_cast<double>(run.peakKiB));
  }
}

int Run(int argc, char** argv) {
  const std::string zopEdit = argc > 1 ? argv[1] : ZOP_BIN_DIR "/zopEdit";
  std::vector<Program> programs = {{"bare Qt window", BARE_QT_WINDOW_PATH, {}, {}, {}}};
  if (IsProgram(zopEdit))
    programs.push_back({"zopEdit", zopEdit, {"ZOP_EDIT_QUIT_WHEN_SHOWN=1"}, {}, {}});

  TempFolder folder;
  if (::mkdir((folder / "runtime").c_str(), 0700) != 0)
    Fail("cannot make the runtime folder");
  // A warm-up start each, then the programs take turns, so that a change in the machine's
  // load hits them alike.
  for (int i = 0; i <= kStarts; ++i)
    for (Program& program : programs)
      Start(program, folder / ".", i > 0);

  std::printf("\nStart-up of an empty maximised main window (offscreen), median of %d starts\n", kStarts);
  std::printf("  %-16s %10s %14s %12s %12s\n", "program", "ms", "peak RSS KiB", "time ratio", "memory ratio");
  const double bareMs = Median(programs[0].ms);
  const double bareKiB = Median(programs[0].peakKiB);
  for (const Program& program : programs) {
    const double ms = Median(program.ms);
    const double kiB = Median(program.peakKiB);
    std::printf("  %-16s %10.1f %14.0f %12.2f %12.2f\n", program.name.c_str(), ms, kiB, ms / bareMs, kiB / bareKiB);
  }
  if (programs.size() == 1)
    std::printf("  zopEdit: skipped, %s is not built yet\n", zopEdit.c_str());
  std::fflush(stdout);
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  return zop::bench::Main("editor_start_bench", [&] { return Run(argc, argv); });
}
