// The start time the crash program fixes: 2026-12-16 11:30:00 local time.
#pragma once

#include "foundation/Clock.h"

#include <ctime>

namespace zop::test {

class CrashStartClock final : public Clock {
public:
  std::chrono::system_clock::time_point Now() const override {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 16;
    local.tm_hour = 11;
    local.tm_min = 30;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
  }
  std::chrono::steady_clock::time_point SteadyNow() const override { return {}; }
};

} // namespace zop::test
