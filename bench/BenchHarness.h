// What the benchmark programs share: a temporary folder, timing one operation at n and 4n,
// the table it is printed in, and main's frame.
#pragma once

#include <algorithm>
#include <array>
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
#include <malloc.h>
#include <stdexcept>
#include <string>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <type_traits>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace zop::bench {

// The environment without zopGen's own settings.
inline std::vector<char*> CleanEnvironment() {
  std::vector<char*> env;
  for (char** entry = environ; *entry; ++entry) {
    std::string name(*entry, std::strcspn(*entry, "="));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.rfind("zopgen_", 0) != 0 && name.rfind("zop_", 0) != 0)
      env.push_back(*entry);
  }
  env.push_back(nullptr);
  return env;
}

inline constexpr int kRepetitions = 7;
inline constexpr double kLinearLimit = 4.5;

[[noreturn]] inline void Fail(const std::string& what) { throw std::runtime_error(what); }

inline double Median(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// A fresh folder under /tmp, removed with everything in it.
class TempFolder {
public:
  TempFolder() {
    char name[] = "/tmp/zop-bench-XXXXXX";
    if (!::mkdtemp(name))
      Fail("mkdtemp failed");
    path_ = name;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

// One operation at n and 4n; run gets 0 for n, 1 for 4n and gives the milliseconds it
// took. It throws when the result is wrong.
struct Case {
  std::string name;
  std::string size; // what n is
  std::function<double(int)> run;
};

struct Timing {
  double n = 0;     // median milliseconds at n
  double fourN = 0; // and at 4n
  double ratio = 0; // median of the ratios of runs taken back to back
  double Ratio() const { return ratio; }
  bool Linear() const { return Ratio() <= kLinearLimit; }
};

// n and 4n alternate, and the growth is the median of the ratios of neighbouring runs,
// so a change in the machine's speed hits both sides of a ratio alike. The first run of
// each size is a warm-up and only checks the result.
inline Timing MedianMs(const Case& c) {
  std::array<std::vector<double>, 2> ms;
  std::vector<double> ratios;
  for (int i = 0; i <= kRepetitions; ++i) {
    double pair[2];
    for (int size = 0; size < 2; ++size) {
      pair[size] = c.run(size);
      if (i > 0)
        ms[size].push_back(pair[size]);
    }
    if (i > 0 && pair[0] > 0)
      ratios.push_back(pair[1] / pair[0]);
  }
  return {Median(ms[0]), Median(ms[1]), ratios.empty() ? 0 : Median(ratios)};
}

// Measures cases and prints a row for each; sizeWidth is the width of the n column.
class ScalingTable {
public:
  explicit ScalingTable(int sizeWidth) : sizeWidth_(sizeWidth) {}

  void PrintHeader(const char* title) const {
    std::printf("\n%s\n", title);
    std::printf("  %-38s %-*s %11s %11s %7s  %s\n", "case", sizeWidth_, "n", "t(n) ms",
                "t(4n) ms", "ratio", "linear");
  }

  Timing Measure(const Case& c) {
    const Timing t = MedianMs(c);
    std::printf("  %-38s %-*s %11.3f %11.3f %7.2f  linear: %s\n", c.name.c_str(), sizeWidth_,
                c.size.c_str(), t.n, t.fourN, t.Ratio(), t.Linear() ? "yes" : "no");
    std::fflush(stdout);
    if (!t.Linear())
      notLinear_.push_back(c.name);
    return t;
  }

  // Starts the summary line; the caller adds its own parts and the newline.
  void PrintSummary() const {
    std::printf("\nSummary: ");
    if (notLinear_.empty()) {
      std::printf("every case linear");
    } else {
      std::printf("not linear:");
      for (const std::string& name : notLinear_)
        std::printf(" [%s]", name.c_str());
    }
  }

private:
  int sizeWidth_;
  std::vector<std::string> notLinear_;
};

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs work in a forked child and gives back what it returned. The child has its own copy
// of the process-wide message, output and run-file state and its own standard output, so
// the bench itself stays as it was.
template <class Result> inline Result InChild(const std::function<Result()>& work) {
  static_assert(std::is_trivially_copyable_v<Result>);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    Fail("pipe failed");
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid < 0)
    Fail("fork failed");
  if (pid == 0) {
    ::close(fds[0]);
    int code = 3;
    Result result{};
    try {
      result = work();
      code = 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bench (child): %s\n", e.what());
    } catch (...) {
    }
    if (code == 0 && ::write(fds[1], &result, sizeof result) != static_cast<ssize_t>(sizeof result))
      code = 4;
    ::_exit(code);
  }
  ::close(fds[1]);
  Result result{};
  std::size_t got = 0;
  while (got < sizeof result) {
    const ssize_t n = ::read(fds[0], reinterpret_cast<char*>(&result) + got, sizeof result - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR)
      Fail("waitpid failed");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got != sizeof result)
    Fail("the measuring child process failed");
  return result;
}

// Resident memory of this process.
inline long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmRSS:") == 0)
      return std::strtol(line.c_str() + 6, nullptr, 10);
  Fail("no VmRSS in /proc/self/status");
}

// One finished child: wall time, its peak resident memory (ru_maxrss), its page faults
// (minor and major) and its wait status.
struct ChildRun {
  double ms = 0;
  long peakKiB = 0;
  long faults = 0;
  int status = 0;
};

// Runs argv (null-terminated) in folder with env, standard input on /dev/null and standard
// output into console, in a session of its own (without a terminal, a run that ends with
// messages cannot wait for a key), and waits for it with wait4 for its own resource use.
// Throws when it cannot start.
inline ChildRun RunChild(char* const* argv, char* const* env, const std::string& folder, const std::string& console) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  ::posix_spawnattr_init(&attributes);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const Clock::time_point start = Clock::now();
  pid_t pid;
  const int error = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv, env);
  ChildRun run;
  struct rusage usage {};
  if (error == 0)
    while (::wait4(pid, &run.status, 0, &usage) < 0)
      if (errno != EINTR)
        Fail("wait4 failed");
  run.ms = MsSince(start);
  run.peakKiB = usage.ru_maxrss;
  run.faults = usage.ru_minflt + usage.ru_majflt;
  ::posix_spawnattr_destroy(&attributes);
  ::posix_spawn_file_actions_destroy(&actions);
  if (error != 0)
    Fail(std::string("cannot start ") + argv[0]);
  return run;
}

// main's frame: run's exit code, or 1 with the message when it throws.
inline int Main(const char* program, const std::function<int()>& run) {
  // Large blocks always come fresh from the system, at n as at 4n. Left adaptive, glibc
  // keeps reusing blocks up to 32 MiB across runs but maps bigger ones anew each time,
  // which would time the allocator's threshold rather than the code.
  ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  try {
    return run();
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program, e.what());
    return 1;
  }
}

} // namespace zop::bench
