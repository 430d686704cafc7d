// Binding a loop to its lists before it runs: the lists found by name in the schema's
// table, checked, and handed to the loop record.
#pragma once

#include "variables/LoopStack.h"

#include <cstdint>
#include <string>

namespace zop {

class CPatternSchema;
class CRunningBody;
class CPatternSchemaLoop;
class CVariable;
class CVariableZOPCategoryList;

// The lists of the loop at begin found and handed to loop.
bool PrepareLoop(CRunningBody& body, int begin, CPatternSchemaLoop& loop, LoopStack& loops);
// The list name stands for: a list, a list member's list or an instance's root list.
// Null after reporting; a nested list needs a loop over its enclosing list.
CVariableZOPCategoryList* FindLoopList(CRunningBody& body, std::u16string name, std::int32_t& cache,
                                       LoopStack& loops);
// The root LIST of a type instance; null when the root is something else.
CVariableZOPCategoryList* InstanceRootList(const CVariable& variable);

} // namespace zop
