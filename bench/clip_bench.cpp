// zopClip on X11 (run under xvfb-run): the CPU zopClip takes over a minute idle with its
// X11 focus tracker, WaitForClipboardUpdate's time limit without a change, and the time from a
// palette button's release to the end of the paste with a stand-in generator, in another
// program's line edit without a selection. Exits non-zero when the idle CPU passes 1 % or
// the time limit misses 2,000 ms by more than 100 ms; the release-to-paste time is printed
// against its target only.
#include "BenchHarness.h"
#include "clip/ClipMacroHandOff.h"
#include "clip/x11/SessionHandOff.h"
#include "foundation/MessageSink.h"
#include "platform/Utf8.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace {

using namespace zop;
using Steady = std::chrono::steady_clock;

constexpr int kIdleSeconds = 60;
constexpr double kIdleCpuLimitPercent = 1.0;
constexpr double kTimeLimitMs = 2000;
constexpr double kTimeLimitToleranceMs = 100;
constexpr int kTimeLimitRounds = 3;
// Beyond the first copy's time limit and the generator's run: the pause between Ctrl+A
// and Ctrl+C, and at most this much.
constexpr double kPauseMs = 200;
constexpr double kRestTargetMs = 300;
constexpr int kWaitMs = 20000;

// User and system time of a running process, all its threads; -1 when it is gone.
double ProcessCpuSeconds(qint64 pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t end = text.rfind(')'); // the name may hold blanks
  if (end == std::string::npos)
    return -1;
  std::istringstream fields(text.substr(end + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  // After the name: state is field 3, utime 14, stime 15.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14)
      user = std::stoull(field);
    if (number == 15)
      system = std::stoull(field);
  }
  return static_cast<double>(user + system) / ::sysconf(_SC_CLK_TCK);
}

double MsBetween(Steady::time_point from, Steady::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void RunEventsFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

class SilentSink final : public MessageSink {
public:
  MessageBoxResult ShowMessage(const std::u16string& text, MessageBoxType) override {
    std::fprintf(stderr, "clip_bench: message: %s\n", Utf16ToUtf8(text).c_str());
    return MessageBoxResult::Ok;
  }
};

class NoRestart final : public RestartHook {
public:
  void RestartProgram() override { std::fprintf(stderr, "clip_bench: restart asked\n"); }
};

// Times each wait and each run of the parts it wraps.
class TimedClipboard final : public ClipboardWatcher {
public:
  explicit TimedClipboard(std::unique_ptr<ClipboardWatcher> inner) : inner_(std::move(inner)) {}
  bool WaitForClipboardUpdate() override {
    const auto start = Steady::now();
    const bool changed = inner_->WaitForClipboardUpdate();
    waits.push_back(MsBetween(start, Steady::now()));
    return changed;
  }
  std::vector<double> waits;

private:
  std::unique_ptr<ClipboardWatcher> inner_;
};

class TimedRunner final : public MacroRunner {
public:
  explicit TimedRunner(std::unique_ptr<MacroRunner> inner) : inner_(std::move(inner)) {}
  MacroRun Run(const std::u16string& program, const std::vector<std::u16string>& arguments) override {
    const auto start = Steady::now();
    const MacroRun run = inner_->Run(program, arguments);
    runMs = MsBetween(start, Steady::now());
    return run;
  }
  double runMs = 0;

private:
  std::unique_ptr<MacroRunner> inner_;
};

bool WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > kWaitMs)
      return false;
    RunEventsFor(10);
  }
  return true;
}

int Run(int argc, char** argv) {
  QApplication app(argc, argv);
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    bench::Fail("needs an X11 display (run it under xvfb-run)");
  int status = 0;
  SilentSink messages;
  NoRestart restart;

  std::printf("\nzopClip on X11\n");
  bench::TempFolder folder;
  {
    // A copy of zopClip with a macro list of its own beside it, and a runtime folder
    // of its own for the single-instance lock.
    std::filesystem::create_directories(folder / "zopclip/runtime");
    std::filesystem::permissions(folder / "zopclip/runtime", std::filesystem::perms::owner_all);
    std::filesystem::copy_file(CLIP_BENCH_ZOPCLIP_PATH, folder / "zopclip/zopClip");
    std::ofstream(folder / "zopclip/zopClip.txt") << "\"Name\" \"Macro\"\n";
    QProcess zopClip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(folder / "zopclip/runtime"));
    zopClip.setProcessEnvironment(environment);
    zopClip.start(QString::fromStdString(folder / "zopclip/zopClip"), {});
    if (!zopClip.waitForStarted(kWaitMs))
      bench::Fail("zopClip did not start");
    RunEventsFor(2000); // past its start
    const double before = ProcessCpuSeconds(zopClip.processId());
    RunEventsFor(kIdleSeconds * 1000);
    const double after = ProcessCpuSeconds(zopClip.processId());
    if (before < 0 || after < 0)
      bench::Fail("zopClip ended while idle");
    zopClip.terminate();
    zopClip.waitForFinished(kWaitMs);
    const double percent = (after - before) / kIdleSeconds * 100;
    const bool ok = percent <= kIdleCpuLimitPercent;
    std::printf("  %-44s %8.3f %%   limit %.1f %%  %s\n", "zopClip's CPU while idle, X11 tracker, 60 s", percent,
                kIdleCpuLimitPercent, ok ? "ok" : "OVER");
    status |= ok ? 0 : 1;
  }

  for (int round = 0; round < kTimeLimitRounds; ++round) {
    QtClipboardWatcher watcher;
    const auto start = Steady::now();
    const bool changed = watcher.WaitForClipboardUpdate();
    const double ms = MsBetween(start, Steady::now());
    const bool ok = !changed && std::abs(ms - kTimeLimitMs) <= kTimeLimitToleranceMs;
    std::printf("  %-44s %8.1f ms  target %.0f +- %.0f ms  %s\n", "WaitForClipboardUpdate without a change", ms,
                kTimeLimitMs, kTimeLimitToleranceMs, ok ? "ok" : "MISSED");
    status |= ok ? 0 : 1;
  }

  std::filesystem::create_directories(folder / "install/Macros/Upper");
  ::setenv("ZOP_ZOPGEN_EXE", CLIP_BENCH_UPPER_PATH, 1);
  ::setenv("ZOP_INSTALL_DIR", (folder / "install").c_str(), 1);
  QProcess window;
  QStringList lines;
  QObject::connect(&window, &QProcess::readyReadStandardOutput, [&] {
    while (window.canReadLine())
      lines.push_back(QString::fromUtf8(window.readLine()).trimmed());
  });
  window.start(QStringLiteral(CLIP_BENCH_TEXT_WINDOW_PATH), {});
  auto line = [&](const QString& prefix) {
    for (const QString& l : lines)
      if (l.startsWith(prefix))
        return l;
    return QString();
  };
  if (!WaitUntil([&] { return !line(QStringLiteral("ready ")).isEmpty(); }))
    bench::Fail("the text window did not get the focus");
  const std::uint64_t windowId = line(QStringLiteral("ready ")).mid(6).toULongLong();

  HandOffParts parts = MakeSessionHandOffParts();
  auto clipboard = std::make_unique<TimedClipboard>(std::move(parts.clipboard));
  auto runner = std::make_unique<TimedRunner>(std::move(parts.runner));
  TimedClipboard& waits = *clipboard;
  TimedRunner& run = *runner;
  parts.clipboard = std::move(clipboard);
  parts.runner = std::move(runner);
  const FocusTracker& tracker = *parts.tracker;
  ClipMacroHandOff handOff(std::move(parts), HandOffServices{messages, restart});
  handOff.Start();
  if (!WaitUntil([&] { return tracker.LastForeignWindow() == windowId; }))
    bench::Fail("the tracker did not see the text window");

  const auto release = Steady::now();
  handOff.ApplyMacro(u"Macros/Upper/Upper.zop");
  if (!WaitUntil([&] { return !line(QStringLiteral("text HELLO WORLD")).isEmpty(); }))
    bench::Fail("the text was not pasted");
  const double totalMs = MsBetween(release, Steady::now());
  handOff.Stop();
  window.closeWriteChannel();
  window.waitForFinished(kWaitMs);

  const double firstWait = waits.waits.empty() ? 0 : waits.waits.front();
  const double restMs = totalMs - firstWait - run.runMs - kPauseMs;
  std::printf("  %-44s %8.1f ms\n", "release to end of paste", totalMs);
  std::printf("  %-44s %8.1f ms\n", "  first Ctrl+C, no selection: time limit", firstWait);
  std::printf("  %-44s %8.1f ms\n", "  stand-in generator's run", run.runMs);
  std::printf("  %-44s %8.1f ms\n", "  pause between Ctrl+A and Ctrl+C", kPauseMs);
  std::printf("  %-44s %8.1f ms  target <= %.0f ms  %s\n", "  the rest", restMs, kRestTargetMs,
              restMs <= kRestTargetMs ? "ok" : "over");
  return status;
}

} // namespace

int main(int argc, char** argv) {
  return zop::bench::Main("clip_bench", [&] { return Run(argc, argv); });
}
