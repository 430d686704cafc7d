// zopGen benchmarks: start-up next to m4 and /bin/true, reporting messages to the console
// and as records with the log and statistics files open, one message with a long variable
// name, and the memory kept after many messages.
//
// Prints medians and the growth t(4n)/t(n); exits non-zero only when something fails,
// never because of a timing.

#include "BenchHarness.h"
#include "platform/Utf8.h"
#include "runtime/ConsoleOutput.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/MessageLocation.h"
#include "runtime/MessageParameters.h"
#include "runtime/RunFiles.h"
#include "runtime/RunState.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <utility>
#include <vector>

#ifndef ZOP_GEN_PATH
#error "ZOP_GEN_PATH must name the zopGen executable"
#endif

extern char** environ;

namespace {

using namespace zop;
using namespace zop::bench;

constexpr int kStartRuns = 20;
constexpr double kStartBudgetMs = 3.0;
constexpr long kResidentGrowthLimitKiB = 1024;
constexpr int kUndeclaredVariable = msg::ERR_DECL_SCRIPT_VAR_5;

// Index into the per-size data: 0 is n, 1 is 4n.
constexpr std::array<int, 2> kScale = {1, 4};


// ---- child processes ------------------------------------------------------------------

void StdoutToNull() {
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0)
    Fail("cannot point standard output at /dev/null");
  ::close(fd);
}

// Console text into /dev/null, as under a redirected shell.
void StartConsoleToNull() {
  StdoutToNull();
  SetConsoleOutputMode(false);
  InitMessageParameters();
}

// Makes standard output a pipe and reads it empty on a thread, counting the bytes, the way
// the editor reads the records. Ends when standard output is pointed elsewhere.
class StdoutDrain {
public:
  StdoutDrain() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0 || ::dup2(fds[1], STDOUT_FILENO) < 0)
      Fail("cannot make standard output a pipe");
    ::close(fds[1]);
    readEnd_ = fds[0];
    thread_ = std::thread([this] {
      char buffer[64 * 1024];
      for (;;) {
        const ssize_t n = ::read(readEnd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
          continue;
        if (n <= 0)
          return;
        bytes_ += static_cast<std::size_t>(n);
      }
    });
  }
  ~StdoutDrain() { Finish(); }
  StdoutDrain(const StdoutDrain&) = delete;
  StdoutDrain& operator=(const StdoutDrain&) = delete;

  // Closes the pipe's only write end and gives the bytes read.
  std::size_t Finish() {
    if (thread_.joinable()) {
      StdoutToNull();
      thread_.join();
      ::close(readEnd_);
    }
    return bytes_;
  }

private:
  int readEnd_ = -1;
  std::size_t bytes_ = 0;
  std::thread thread_;
};

// ---- messages -------------------------------------------------------------------------

MessageLocation UndeclaredVariable(std::u16string name) {
  MessageLocation location;
  location.entityName = u"/tmp/project/generate.zop";
  location.lineNumber = 12;
  location.lineText = u"  @counter + 1@";
  location.entityKind = 0;
  location.name = std::move(name);
  return location;
}

void Report(const MessageLocation& location) {
  CMessage message(kUndeclaredVariable, location);
  message.Report();
}

void ReportMany(const MessageLocation& location, int count) {
  for (int i = 0; i < count; ++i)
    Report(location);
}

void CheckErrorCount(int expected) {
  const int count = TheMessageState().ErrorCount;
  if (count != expected)
    Fail(std::to_string(count) + " errors counted, " + std::to_string(expected) + " expected");
}

// count messages to the console; the first, untimed, settles the one-time set-up.
double ConsoleMessagesMs(int count) {
  StartConsoleToNull();
  const MessageLocation location = UndeclaredVariable(u"counter");
  Report(location);
  const Clock::time_point start = Clock::now();
  ReportMany(location, count);
  const double ms = MsSince(start);
  CheckErrorCount(count + 1);
  return ms;
}

// count messages as records to a pipe and into the log, with the statistics file open.
double RecordMessagesMs(int count, const std::string& folder) {
  StdoutDrain drain;
  SetConsoleOutputMode(true);
  InitMessageParameters();
  if (!OpenLogFile(Utf8ToUtf16(folder + "/generate.log.txt")) ||
      !OpenStatFile(Utf8ToUtf16(folder + "/generate.stat.txt")))
    Fail("cannot open the log or statistics file in " + folder);
  const MessageLocation location = UndeclaredVariable(u"counter");
  Report(location);
  const Clock::time_point start = Clock::now();
  ReportMany(location, count);
  const RunFileState& files = TheRunFileState();
  const bool logOpen = files.logFile != nullptr;
  const int logLines = files.LogLineCount;
  CloseLogFile();
  WriteStatTotals();
  const double ms = MsSince(start);

  CheckErrorCount(count + 1);
  if (!logOpen || logLines != count + 1)
    Fail("the log holds " + std::to_string(logLines) + " lines, " + std::to_string(count + 1) +
         " expected");
  // Every record carries its begin and end marker, in UTF-16LE.
  const std::size_t minimum = static_cast<std::size_t>(count + 1) * 2 * 2 *
                              (sizeof szMessageBegin / sizeof(char16_t) - 1);
  const std::size_t received = drain.Finish();
  if (received < minimum)
    Fail("only " + std::to_string(received) + " bytes of records arrived");
  return ms;
}

// One message whose variable name is the long text.
double LongNameMs(const std::u16string& name) {
  StartConsoleToNull();
  Report(UndeclaredVariable(u"counter"));
  const MessageLocation location = UndeclaredVariable(name);
  const Clock::time_point start = Clock::now();
  Report(location);
  const double ms = MsSince(start);
  CheckErrorCount(2);
  // The name stands in the text once, as it is.
  CMessage message(kUndeclaredVariable, location);
  const std::u16string text = ComposeMessageText();
  const std::size_t at = text.find(u"Variable " + name + u" not declared");
  if (at == std::u16string::npos || text.size() > name.size() + 1000)
    Fail("the long name was not put into the message text once");
  return ms;
}

std::u16string LongName(std::size_t units) {
  // Angle brackets as well: the substituted text is never scanned again.
  const std::u16string chunk = u"item_<VAR_NAME>_";
  std::u16string name;
  name.reserve(units);
  while (name.size() < units)
    name += chunk[name.size() % chunk.size()];
  return name;
}

struct Resident {
  long afterFewKiB = 0;
  long afterManyKiB = 0;
  long GrowthKiB() const { return afterManyKiB - afterFewKiB; }
  bool Within() const { return GrowthKiB() <= kResidentGrowthLimitKiB; }
};

constexpr int kFewMessages = 1000;
constexpr int kManyMessages = 100000;

Resident ResidentAfterMessages() {
  StartConsoleToNull();
  const MessageLocation location = UndeclaredVariable(u"counter");
  Resident r;
  ReportMany(location, kFewMessages);
  r.afterFewKiB = ResidentKiB();
  ReportMany(location, kManyMessages - kFewMessages);
  r.afterManyKiB = ResidentKiB();
  CheckErrorCount(kManyMessages);
  return r;
}

// ---- start-up -------------------------------------------------------------------------

struct Program {
  Program(std::string label, std::vector<std::string> args, bool searchPath = false)
      : label(std::move(label)), args(std::move(args)), searchPath(searchPath) {}
  std::string label;
  std::vector<std::string> args;
  bool searchPath;
  std::vector<double> ms;
  int exitCode = 0;
};

// Starts the program in folder with standard input and output on /dev/null and waits for
// it. In a session of its own: without a terminal, a run that ends with messages cannot
// wait for a key. Gives the milliseconds, or a negative number when it could not start.
double SpawnMs(Program& program, const std::string& folder, const std::vector<char*>& env) {
  std::vector<char*> argv;
  for (std::string& arg : program.args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  ::posix_spawnattr_init(&attributes);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  const Clock::time_point start = Clock::now();
  pid_t pid;
  const int error =
      program.searchPath
          ? ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), env.data())
          : ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), env.data());
  int status = 0;
  if (error == 0)
    while (::waitpid(pid, &status, 0) < 0)
      if (errno != EINTR)
        Fail("waitpid failed");
  const double ms = MsSince(start);
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);

  if (error != 0)
    return -1;
  if (!WIFEXITED(status))
    Fail(program.label + " did not end normally");
  program.exitCode = WEXITSTATUS(status);
  return ms;
}

struct StartResult {
  double zopGenMs = 0;
  bool haveM4 = false;
  bool notSlowerThanM4 = false;
  bool WithinBudget() const { return zopGenMs <= kStartBudgetMs; }
};

StartResult MeasureStart(const TempFolder& temp) {
  const std::string folder = temp / "start";
  std::filesystem::create_directories(folder);
  {
    std::ofstream script(folder + "/m.zop", std::ios::binary);
    script << "hello\n";
    if (!script)
      Fail("cannot write m.zop");
  }
  const std::vector<char*> env = CleanEnvironment();

  std::vector<Program> programs = {{"zopGen m.zop", {ZOP_GEN_PATH, "m.zop"}},
                                   {"peer: m4 < /dev/null", {"m4"}, true},
                                   {"peer: /bin/true", {"/bin/true"}}};
  // Warm-up: checks that each one starts.
  std::vector<bool> started;
  for (Program& program : programs)
    started.push_back(SpawnMs(program, folder, env) >= 0);
  if (!started[0])
    Fail(std::string("cannot start ") + ZOP_GEN_PATH);
  if (!started[2])
    Fail("cannot start /bin/true");
  if (programs[1].exitCode != 0)
    started[1] = false;

  // Round robin, so that the machine's load hits all alike.
  for (int i = 0; i < kStartRuns; ++i)
    for (std::size_t p = 0; p < programs.size(); ++p)
      if (started[p]) {
        const double ms = SpawnMs(programs[p], folder, env);
        if (ms < 0)
          Fail("cannot start " + programs[p].label);
        programs[p].ms.push_back(ms);
      }

  std::printf("\nStart-up (median of %d runs, started from the script's folder, output to "
              "/dev/null)\n",
              kStartRuns);
  StartResult result;
  std::vector<double> medians(programs.size(), 0);
  for (std::size_t p = 0; p < programs.size(); ++p) {
    if (!started[p]) {
      std::printf("  %-38s not available, skipped\n", programs[p].label.c_str());
      continue;
    }
    medians[p] = Median(programs[p].ms);
    std::printf("  %-38s %9.3f ms", programs[p].label.c_str(), medians[p]);
    if (p == 0)
      std::printf("  (exit code %d)", programs[p].exitCode);
    std::printf("\n");
  }
  result.zopGenMs = medians[0];
  result.haveM4 = started[1];
  if (result.haveM4) {
    result.notSlowerThanM4 = medians[0] <= medians[1];
    std::printf("  zopGen not slower than m4: %s (%.2fx)\n", result.notSlowerThanM4 ? "yes" : "no",
                medians[0] / medians[1]);
  } else {
    std::printf("  zopGen not slower than m4: not measured\n");
  }
  std::printf("  zopGen within %.0f ms: %s\n", kStartBudgetMs, result.WithinBudget() ? "yes" : "no");
  std::fflush(stdout);
  return result;
}

// ---- the run --------------------------------------------------------------------------

int Run() {
  TempFolder temp;
  std::printf("zopGen benchmarks: median of %d runs, linear when t(4n)/t(n) of neighbouring runs <= %.1f\n",
              kRepetitions, kLinearLimit);

  // 1. Start-up.
  const StartResult start = MeasureStart(temp);

  // 2. Many messages, n = 10,000, each run in a child of its own.
  ScalingTable table(14);
  table.PrintHeader("Reporting messages (-600305, one child process a run)");
  constexpr int kMessages = 10000;
  table.Measure({"console, stdout to /dev/null", "10,000 msgs", [](int s) {
                   return InChild<double>([s] { return ConsoleMessagesMs(kMessages * kScale[s]); });
                 }});
  const std::string logFolder = temp / "log";
  std::filesystem::create_directories(logFolder);
  table.Measure({"records to a pipe, log and stat open", "10,000 msgs", [&logFolder](int s) {
                   return InChild<double>([s, &logFolder] {
                     return RecordMessagesMs(kMessages * kScale[s], logFolder);
                   });
                 }});

  // 3. One message with a long variable name, n = 100,000 units.
  const std::array<std::u16string, 2> names = {LongName(100000), LongName(400000)};
  table.Measure({"one message, long <VAR_NAME>", "100,000 units", [&names](int s) {
                   return InChild<double>([s, &names] { return LongNameMs(names[s]); });
                 }});

  // 4. Memory kept after many messages.
  const Resident resident = InChild<Resident>(&ResidentAfterMessages);
  std::printf("\nResident memory while reporting (console to /dev/null, child process)\n");
  std::printf("  %-28s %9ld KiB\n", "after 1,000 messages", resident.afterFewKiB);
  std::printf("  %-28s %9ld KiB\n", "after 100,000 messages", resident.afterManyKiB);
  std::printf("  %-28s %9ld KiB\n", "growth", resident.GrowthKiB());
  std::printf("  within 1 MiB: %s\n", resident.Within() ? "yes" : "no");

  table.PrintSummary();
  std::printf("; start-up within %.0f ms: %s", kStartBudgetMs, start.WithinBudget() ? "yes" : "no");
  if (start.haveM4)
    std::printf("; not slower than m4: %s", start.notSlowerThanM4 ? "yes" : "no");
  std::printf("; memory within 1 MiB: %s\n", resident.Within() ? "yes" : "no");
  return 0;
}

} // namespace

int main() { return zop::bench::Main("generator_bench", Run); }
