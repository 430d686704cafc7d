#include "patterns/ExecutionContext.h"

#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "variables/Variable.h"

namespace zop {

ExecutionContext::ExecutionContext(CRunningBody& body, std::u16string* output, LoopStack& loops, CallStack& calls,
                                   GenerationRun& generation, const CommandInterpreter& interpreter)
    : body(body), program(body.Program()), output(output), loops(loops), calls(calls), generation(generation),
      interpreter(interpreter), caches(static_cast<std::size_t>(program.GetCacheSlotCount()), -1) {}

// A member entered for a parameter carries the parameter's name in front of its own,
// whatever the caller called it.
const MacroParameter* ConstParameterOf(const CVariable& variable, const CallFrame& frame) {
  const std::u16string& name = variable.GetName();
  for (const MacroParameter& parameter : frame.parameters) {
    if (parameter.changeableReference)
      continue;
    if (name == parameter.name)
      return &parameter;
    if (variable.IsDeclared() && name.size() > parameter.name.size() && name[parameter.name.size()] == u':' &&
        name.starts_with(parameter.name))
      return &parameter;
  }
  return nullptr;
}

} // namespace zop
