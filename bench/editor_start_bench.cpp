// Start-up of a Qt main window on the offscreen platform: the bare Qt program beside
// this bench, and zopEdit (ZOP_EDIT_QUIT_WHEN_SHOWN=1) once it is built. Then the
// hand-over: while one zopEdit holds a project, kStarts further starts for that project,
// each of which brings the first to the front and ends without building a window.
//
//   editor_start_bench [zopEdit program]
//
// Prints the median wall time of kStarts starts and the median peak resident memory of
// the program, zopEdit's ratios to the bare program, and the hand-over's median against
// zopEdit's start-up. Exits non-zero when a start fails or when the hand-over takes more
// than kHandOverLimit of zopEdit's start-up.

#include "BenchHarness.h"

#include <cstdio>
#include <csignal>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace zop::bench;

constexpr int kStarts = 10;
constexpr double kHandOverLimit = 0.7;
constexpr int kHolderStartMs = 30000;
constexpr char kSocketPrefix[] = "D8D54400-D20E-4188-8881-AA6C9E2D67E2.";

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

// The environment of a run in folder: offscreen, with a runtime folder, home and profile of
// its own there; settings are added.
struct RunEnvironment {
  RunEnvironment(const std::string& folder, std::vector<std::string> settings) : settings_(std::move(settings)) {
    settings_.push_back("QT_QPA_PLATFORM=offscreen");
    settings_.push_back("XDG_RUNTIME_DIR=" + folder + "/runtime");
    settings_.push_back("HOME=" + folder + "/home");
    settings_.push_back("XDG_CONFIG_HOME=" + folder + "/home/config");
    for (char* entry : CleanEnvironment()) {
      const std::string text = entry ? entry : "";
      if (entry && text.rfind("QT_QPA_PLATFORM=", 0) != 0 && text.rfind("XDG_RUNTIME_DIR=", 0) != 0 &&
          text.rfind("HOME=", 0) != 0 && text.rfind("XDG_CONFIG_HOME=", 0) != 0)
        env_.push_back(entry);
    }
    for (std::string& setting : settings_)
      env_.push_back(setting.data());
    env_.push_back(nullptr);
  }
  char* const* Env() { return env_.data(); }

private:
  std::vector<std::string> settings_;
  std::vector<char*> env_;
};

// zopEdit with the project open until it is ended; it listens once its socket is there.
class Holder {
public:
  Holder(std::string zopEdit, std::string project, const std::string& folder)
      : program_(std::move(zopEdit)), project_(std::move(project)), environment_(folder, {}) {
    char* argv[] = {program_.data(), project_.data(), nullptr};
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder + "/holder.txt").c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    const int error = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environment_.Env());
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
      Fail("cannot start the holding zopEdit");
    const std::string socket = folder + "/runtime/zopEdit/" + kSocketPrefix + std::to_string(pid_);
    struct stat facts;
    const Clock::time_point start = Clock::now();
    while (::stat(socket.c_str(), &facts) != 0 || !S_ISSOCK(facts.st_mode)) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        Fail("the holding zopEdit ended before it listened");
      }
      if (MsSince(start) > kHolderStartMs)
        Fail("the holding zopEdit does not listen");
      const timespec pause{0, 10 * 1000 * 1000};
      ::nanosleep(&pause, nullptr);
    }
  }
  ~Holder() {
    if (pid_ <= 0)
      return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

private:
  std::string program_, project_;
  RunEnvironment environment_;
  pid_t pid_ = -1;
};

// Median time and peak memory of kStarts starts for the project that a holder keeps open.
std::pair<double, double> HandOverMedians(const std::string& zopEdit, const std::string& folder) {
  const std::string project = folder + "/project/p.zopEdit";
  std::filesystem::create_directories(folder + "/project");
  std::ofstream(project) << "<zopEdit version=\"3.0.0\">\n</zopEdit>\n";
  Holder holder(zopEdit, project, folder);
  RunEnvironment environment(folder, {});
  std::string program = zopEdit, argument = project;
  char* argv[] = {program.data(), argument.data(), nullptr};
  std::vector<double> ms, peakKiB;
  for (int i = 0; i <= kStarts; ++i) {
    const ChildRun run = RunChild(argv, environment.Env(), folder, folder + "/console.txt");
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
      Fail("a start for the open project did not hand it over and end cleanly");
    if (i > 0) {
      ms.push_back(run.ms);
      peakKiB.push_back(static_cast<double>(run.peakKiB));
    }
  }
  return {Median(ms), Median(peakKiB)};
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
  if (programs.size() == 1) {
    std::printf("  zopEdit: skipped, %s is not built yet\n", zopEdit.c_str());
    std::fflush(stdout);
    return 0;
  }

  const auto [handOverMs, handOverKiB] = HandOverMedians(zopEdit, folder / ".");
  const double startMs = Median(programs[1].ms);
  const double ratio = handOverMs / startMs;
  std::printf("\nHand-over: a start for the project another zopEdit holds, median of %d starts\n", kStarts);
  std::printf("  %10.1f ms, peak RSS %.0f KiB; %.2f of zopEdit's start-up (limit %.2f): %s\n", handOverMs,
              handOverKiB, ratio, kHandOverLimit, ratio <= kHandOverLimit ? "ok" : "TOO SLOW");
  std::fflush(stdout);
  return ratio <= kHandOverLimit ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  return zop::bench::Main("editor_start_bench", [&] { return Run(argc, argv); });
}
