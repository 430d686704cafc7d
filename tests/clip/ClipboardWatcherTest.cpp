// The wait for the clipboard: a change ends it, and without one it ends only once the
// clock's steady time has passed the limit, handling every event that comes meanwhile.
#include "clip/ClipboardWatcher.h"
#include "clip/DeadlineLoop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace zop {
namespace {

using namespace std::chrono_literals;

// Steady time stands at the start for the first reading, then at start + later; Now()
// never moves, so a wait timed by the wall clock would never end.
class SteppingClock final : public Clock {
public:
  std::chrono::system_clock::time_point Now() const override { return {}; }
  std::chrono::steady_clock::time_point SteadyNow() const override {
    return readings_++ == 0 ? start_ : start_ + later.load();
  }
  std::atomic<std::chrono::milliseconds> later{0ms};

private:
  const std::chrono::steady_clock::time_point start_{std::chrono::hours(1)};
  mutable std::atomic<int> readings_{0};
};

TEST(ClipboardWatcherTest, AChangeDuringTheWaitEndsIt) {
  SteppingClock clock; // never past the limit
  QtClipboardWatcher watcher(&clock);
  QTimer::singleShot(0, [] { QGuiApplication::clipboard()->setText(QStringLiteral("copied")); });
  EXPECT_TRUE(watcher.WaitForClipboardUpdate());
}

TEST(ClipboardWatcherTest, WithoutAChangeItEndsAtTheLimitAndHandlesEventsMeanwhile) {
  SteppingClock clock;
  clock.later = QtClipboardWatcher::kTimeLimit - 1ms;
  QtClipboardWatcher watcher(&clock);
  bool ended = false;
  bool handledWhileWaiting = false;
  QTimer::singleShot(20, [&] {
    handledWhileWaiting = !ended;
    clock.later = QtClipboardWatcher::kTimeLimit;
  });
  EXPECT_FALSE(watcher.WaitForClipboardUpdate());
  ended = true;
  EXPECT_TRUE(handledWhileWaiting);
}

TEST(ClipboardWatcherTest, ALoopFinishedBeforeItRunsReturnsAtOnce) {
  SteppingClock clock;
  DeadlineLoop loop(clock);
  loop.Finish();
  EXPECT_TRUE(loop.Run(1h));
}

} // namespace
} // namespace zop
