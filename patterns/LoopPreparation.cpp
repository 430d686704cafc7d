// Binding a loop to its lists before it runs: the lists found by name in the schema's
// table, checked, and handed to the loop record.
#include "patterns/LoopPreparation.h"

#include "patterns/CommandKind.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"

namespace zop {

// The root LIST of a type instance; null when the root is something else.
CVariableZOPCategoryList* InstanceRootList(const CVariable& variable) {
  auto* schema = dynamic_cast<CTypeSchema*>(variable.GetTypeSchema());
  return schema ? AsCategoryList(schema->GetRootVariable()) : nullptr;
}

CVariableZOPCategoryList* FindLoopList(CRunningBody& body, std::u16string name, std::int32_t& cache,
                                       LoopStack& loops) {
  bool ambiguous = false;
  CVariable* variable = body.GetVariables().FindVariable(cache, ambiguous, name);
  if (!variable) {
    if (!ambiguous)
      body.ReportUndeclaredVariable(name);
    return nullptr;
  }
  CVariableZOPCategoryList* list = AsCategoryList(variable);
  if (!list)
    list = variable->GetParent();
  if (!list && variable->GetKind() == VariableKind::TypeInstance)
    list = InstanceRootList(*variable);
  if (!list) {
    body.ReportWithName(msg::ERR_DECL_SCRIPT_LIST_1, name);
    return nullptr;
  }
  if (list->GetEnclosingList() && !list->GetParentLoopElement(loops, nullptr))
    return nullptr;
  return list;
}

bool PrepareLoop(CRunningBody& body, int begin, CPatternSchemaLoop& loop, LoopStack& loops) {
  const PatternElement& command = body.Program().GetCommands()[begin];
  // Looked up anew each time the loop starts.
  std::int32_t firstCache = -1;
  std::int32_t secondCache = -1;
  CVariableZOPCategoryList* first = FindLoopList(body, command.firstListName, firstCache, loops);
  if (!first)
    return false;
  CVariableZOPCategoryList* second = nullptr;
  if (command.loopMode != LoopMode::cmd_loop_mode_single) {
    second = FindLoopList(body, command.secondListName, secondCache, loops);
    if (!second)
      return false;
    second->SetChangedRecursive(false);
  }
  if (first == second) {
    body.ReportWithName(msg::ERR_DECL_SCRIPT_LIST_2, first->GetName());
    return false;
  }
  loop.loopMode = command.loopMode;
  loop.firstList = first;
  loop.secondList = second;
  loop.enclosingLoops = loops;
  loop.conditionForm = command.command == CommandKind::cmd_with_list_and_condition ? ToInt(command.conditionKind) : 0;
  loop.commandValue = ToInt(command.negation);
  return true;
}

} // namespace zop
