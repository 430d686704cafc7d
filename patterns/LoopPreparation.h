// Binding a loop to its lists before it runs.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <vector>

namespace zop {

class CPatternSchema;
class CPatternSchemaLoop;
class CVariableZOPCategoryList;

// Loops: the lists of the loop at begin found and handed to its record.
bool PrepareLoop(CPatternSchema& schema, int begin, CPatternSchemaLoop& loop, LoopStack& loops);

CVariableZOPCategoryList* FindLoopList(CPatternSchema& schema, std::wstring name, std::int32_t& cache,
                                       LoopStack& loops);

// The root LIST of a type instance; null when the root is something else.
CVariableZOPCategoryList* InstanceRootList(const CVariable& variable);

} // namespace zop
