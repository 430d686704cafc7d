// How a BEGIN ... END loop walks its lists; the numbers are command kinds 130 to 133.
#pragma once

#include <cstdint>

namespace zop {

// Change: the end of the second list does not end the loop, later runs get new elements
// of it. Extend: every run gets a new element of the second list. Read: the loop ends
// with the shorter list. Single: one list.
enum class LoopMode : std::int32_t {
  None = 0,
  cmd_loop_mode_double_change = 130,
  cmd_loop_mode_double_extend = 131,
  cmd_loop_mode_double_read = 132,
  cmd_loop_mode_single = 133,
};

} // namespace zop
