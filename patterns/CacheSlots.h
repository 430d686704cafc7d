// The numbering of the lookup caches of a schema's commands. Each cache field of every
// command, operand, term and embedded command gets its own number, so that a run keeps
// the slots it finds in cells of its own (ExecutionContext::caches) and never writes a
// command.
#pragma once

#include "patterns/PatternElement.h"

#include <cstdint>
#include <vector>

namespace zop {

// Numbers every cache field of commands from 0 on; the count of numbers given.
std::int32_t NumberCacheSlots(std::vector<PatternElement>& commands);

} // namespace zop
