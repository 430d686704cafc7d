#include "patterns/ExecutionContext.h"

#include "patterns/PatternSchema.h"

namespace zop {

ExecutionContext::ExecutionContext(CPatternSchema& schema, std::u16string* output, LoopStack& loops, CallStack& calls,
                                   GenerationRun& generation)
    : schema(schema), output(output), loops(loops), calls(calls), generation(generation),
      caches(static_cast<std::size_t>(schema.GetCacheSlotCount()), -1) {}

} // namespace zop
