// The time as a program sees it, so that tests can fix it: the wall time for what is shown
// or named (a dump file's start time), the steady time for time limits.
#pragma once

#include <chrono>

namespace zop {

class Clock {
public:
  virtual ~Clock() = default;
  virtual std::chrono::system_clock::time_point Now() const = 0;
  virtual std::chrono::steady_clock::time_point SteadyNow() const = 0;
};

// The process's real clocks.
class SystemClock final : public Clock {
public:
  std::chrono::system_clock::time_point Now() const override;
  std::chrono::steady_clock::time_point SteadyNow() const override;
};

} // namespace zop
