// The interpreter's active BEGIN ... END loops, innermost last, as the list operations
// receive them. Entries may be null; the records are not owned here.
#pragma once

#include <vector>

namespace zop {

class CPatternSchemaLoop;

using LoopStack = std::vector<CPatternSchemaLoop*>;

} // namespace zop
