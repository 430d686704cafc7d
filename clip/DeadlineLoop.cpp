/*
 * Runs a nested QEventLoop that Finish or the deadline ends; finished_ stays set, so a later Run
 * returns at once.
 */
#include "clip/DeadlineLoop.h"

#include <QEventLoop>
#include <QTimer>

namespace zop {

bool DeadlineLoop::Run(std::chrono::milliseconds limit) {
  if (finished_)
    return true;
  const auto deadline = clock_.SteadyNow() + limit;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  // The timer only wakes the loop; the clock decides whether the deadline has passed.
  auto arm = [&] {
    const auto left = deadline - clock_.SteadyNow();
    if (left <= std::chrono::steady_clock::duration::zero()) {
      loop.quit();
      return;
    }
    // Rounded up, so that 0.4 ms left waits 1 ms instead of firing repeatedly at 0.
    timer.start(std::chrono::ceil<std::chrono::milliseconds>(left));
  };
  QObject::connect(&timer, &QTimer::timeout, &loop, arm);
  arm();
  // A quit before exec has no effect, so a deadline already passed must skip the loop.
  if (timer.isActive()) {
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
  }
  return finished_;
}

void DeadlineLoop::Finish() {
  finished_ = true;
  if (loop_)
    loop_->quit();
}

} // namespace zop
