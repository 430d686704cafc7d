// After a macro body: what its '&' parameters and directory parameters hand back to the
// caller's variables, and the caller's type-instance members given back their names.
#include "patterns/MacroCopyBack.h"

#include "patterns/InstanceLoading.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"

#include <algorithm>
#include <vector>

namespace zop {
namespace {

// How one parameter's copy-back ended: done, failed after an error was reported, or
// failed with nothing said, which the walk reports as the macro's missing return value.
enum class CopyBackStatus { Done, Reported, Unreported };

std::int32_t ParameterSlot(const CallFrame& frame, std::size_t index) {
  return index < frame.parameterSlots.size() ? frame.parameterSlots[index] : -1;
}

// Only directories declared as members of the parameter ("out:a" for "out") go back:
// another variable that merely begins with its name ("output") is no part of it. False
// after the declaration's report.
bool CopyBackDirectories(CRunningBody& callee, std::size_t index, CallFrame& frame, ExecutionContext& callerRun) {
  const std::int32_t slot = ParameterSlot(frame, index);
  if (slot < 0)
    return true;
  const MacroParameter& parameter = frame.parameters[index];
  const PatternOperand& actual = frame.actualOperands[index];
  CRunningBody& caller = callerRun.body;
  std::vector<CVariable*> members;
  VariableTable& table = callee.GetVariables();
  table.CollectByPrefix(parameter.name + u":", table.CacheOfSlot(slot), members);
  for (CVariable* member : members) {
    if (member->GetKind() != VariableKind::Directory)
      continue;
    const std::u16string name = actual.text + member->GetName().substr(parameter.name.size());
    std::u16string found = name;
    int cache = -1;
    if (CVariable* present = caller.FindVariableOfKind(found, cache, actual.kindName)) {
      present->SetOwnsValue(true);
      continue;
    }
    int declaredCache = -1;
    int typeCache = -1;
    CVariable* declared = caller.DeclareVariable(callerRun.generation.mainBody, declaredCache, typeCache,
                                                 actual.variableSubKind, true, name, actual.kindName);
    if (!declared)
      return false;
    declared->AssignFrom(*member, &callerRun.loops);
  }
  return true;
}

void ReportNoReturnValue(const CRunningBody& callee, const CallFrame& frame, std::size_t index,
                         ExecutionContext& callerRun) {
  const MacroParameter& parameter = frame.parameters[index];
  MessageLocation location = callerRun.body.GetSourceLocation();
  const std::u16string& macro = callee.IsScriptEntity() ? callee.GetScriptNames().full : callee.GetPatternNames().full;
  location.name =
      macro + u"( " + (parameter.boundVariable ? parameter.boundVariable->GetName() : std::u16string()) + u" )";
  CMessage message(callee.IsScriptEntity() ? msg::ERR_EXEC_SCRIPT_MACRO_1 : msg::ERR_EXEC_PATTERN_MACRO_1, location);
  message.Report();
}

// The caller's list named by the actual takes the elements of the parameter's list.
CopyBackStatus CopyBackListParameter(CRunningBody& callee, std::size_t index, CallFrame& frame,
                                     ExecutionContext& callerRun) {
  const PatternOperand& actual = frame.actualOperands[index];
  int cache = -1;
  bool ambiguous = false; // said by the lookup
  CVariable* found = callerRun.body.GetVariables().FindVariable(cache, ambiguous, actual.text);
  CVariableZOPCategoryList* target = found && found->GetKindName() == actual.kindName ? AsCategoryList(found) : nullptr;
  CVariableZOPCategoryList* source =
      AsCategoryList(callee.GetVariables().GetByIndex(callee.GetVariables().CacheOfSlot(ParameterSlot(frame, index))));
  if (!target || !source)
    return ambiguous ? CopyBackStatus::Reported : CopyBackStatus::Unreported;
  // The parameter may have become the caller's list itself: nothing to copy then.
  if (target == source)
    return CopyBackStatus::Done;
  if (target->AssignList(*source, &callerRun.loops))
    return CopyBackStatus::Done;
  // Member sets that do not fit are reported through the list's owner, when it has one.
  return target->GetOwner() ? CopyBackStatus::Reported : CopyBackStatus::Unreported;
}

// Parameter index of frame: a directory parameter hands the directories declared under
// its name to the caller under the actual's name; a typed actual gets back its
// ownership, a '&' list its elements, and its instance members their names.
CopyBackStatus CopyBackParameter(CRunningBody& callee, std::size_t index, CallFrame& frame,
                                 ExecutionContext& callerRun) {
  const MacroParameter& parameter = frame.parameters[index];
  const PatternOperand& actual = frame.actualOperands[index];
  if (parameter.kind == VariableKind::Directory)
    return CopyBackDirectories(callee, index, frame, callerRun) ? CopyBackStatus::Done : CopyBackStatus::Reported;
  // Only typed actuals have anything to copy back; a parameter that bound no variable
  // has nothing to give back either.
  CVariable* bound = parameter.boundVariable;
  if (!actual.variable || !actual.variable->GetTypeSchema() || !bound)
    return CopyBackStatus::Done;
  bound->SetOwnsValue(actual.ownedValueBeforeCall);
  CopyBackStatus result = CopyBackStatus::Done;
  if (parameter.changeableReference && AsCategoryList(bound))
    result = CopyBackListParameter(callee, index, frame, callerRun);
  auto* instance = dynamic_cast<CTypeSchema*>(actual.variable->GetTypeSchema());
  if (instance && !actual.parameterName.empty()) {
    const InstanceRange range = RangeInInstance(*bound, *instance);
    instance->RegisterInstanceVariables(range.first, range.last, &callerRun.body, actual.parameterName,
                                        actual.actualName);
  }
  return result;
}

} // namespace

bool CopyBackMacroResults(CRunningBody& callee, CallFrame& frame, ExecutionContext& callerRun) {
  const std::size_t count = std::min(frame.actualOperands.size(), frame.parameters.size());
  for (std::size_t i = 0; i < count; ++i) {
    const CopyBackStatus status = CopyBackParameter(callee, i, frame, callerRun);
    if (status == CopyBackStatus::Done)
      continue;
    // The first cause stays the only error shown.
    if (status == CopyBackStatus::Unreported && !callerRun.generation.HasFailed())
      ReportNoReturnValue(callee, frame, i, callerRun);
    return false;
  }
  return true;
}

} // namespace zop
