#include "variables/PatternSchemaLoop.h"

#include "variables/ListVariable.h"

#include <utility>

namespace zop {

bool CPatternSchemaLoop::GetPositionForList(const CVariableZOPCategoryList* list, PositionPath& position,
                                            ElementRecord& record) const {
  if (!Walks(list))
    return false;
  bool first = list == firstList;
  position = first ? firstPosition : secondPosition;
  const ElementRecord& own = first ? firstRecord : secondRecord;
  if (&record != &own)
    record = own;
  return true;
}

void CPatternSchemaLoop::SetPositionForList(const CVariableZOPCategoryList* list, PositionPath position,
                                            ElementRecord record) {
  if (!Walks(list))
    return;
  if (list == firstList && list == secondList) {
    secondPosition = position;
    secondRecord = record;
  }
  if (list == firstList) {
    firstPosition = std::move(position);
    firstRecord = std::move(record);
    return;
  }
  secondPosition = std::move(position);
  secondRecord = std::move(record);
}

void CPatternSchemaLoop::StoreRecords(CVariableZOPCategoryList& list) {
  // A side that stands on no element has nothing to write back.
  if (&list == firstList && !firstPosition.indices.empty())
    list.SetElement(firstPosition, firstRecord);
  if (&list == secondList && list.IsChanged() && !secondPosition.indices.empty())
    list.PutElement(secondPosition, secondRecord);
  list.SetChangedRecursive(false);
}

// The step works on the loop's own position and record, which it stores back itself.
bool CPatternSchemaLoop::StepFirst(LoopStack& loops) {
  if (!firstList || !stepList)
    return false;
  return stepList(*firstList, firstPosition, firstRecord, loops);
}

bool CPatternSchemaLoop::StepSecond(LoopStack& loops) {
  if (!secondList || !stepList)
    return false;
  return stepList(*secondList, secondPosition, secondRecord, loops);
}

bool CPatternSchemaLoop::TakeNewSecondElement(LoopStack& loops) {
  if (!secondList)
    return false;
  PositionPath parent;
  if (secondList->GetEnclosingList() && !secondList->GetParentLoopElement(loops, &parent))
    return false;
  secondList->MakeEmptyRecord(secondRecord);
  secondPosition = secondList->MakeAppendPosition(parent);
  return true;
}

bool CPatternSchemaLoop::Start(LoopStack& loops) {
  firstStart = true;
  secondStart = true;
  secondListExhausted = false;
  firstLastElement = false;
  secondLastElement = false;
  // With the start flags set, a step takes the first elements.
  return Next(loops);
}

bool CPatternSchemaLoop::Next(LoopStack& loops) {
  exhausted = false;
  switch (loopMode) {
  case LoopMode::cmd_loop_mode_single:
    return StepFirst(loops);
  case LoopMode::cmd_loop_mode_double_read:
    if (!StepFirst(loops))
      return false;
    return exhausted || StepSecond(loops);
  case LoopMode::cmd_loop_mode_double_extend:
    if (!StepFirst(loops))
      return false;
    return exhausted || TakeNewSecondElement(loops);
  case LoopMode::cmd_loop_mode_double_change:
    if (!StepFirst(loops))
      return false;
    if (exhausted)
      return true;
    if (!secondListExhausted && !StepSecond(loops))
      return false;
    return !secondListExhausted || TakeNewSecondElement(loops);
  default:
    return false;
  }
}

void CPatternSchemaLoop::StoreFirst() {
  // A side that stands on no element has nothing to write back.
  if (firstList && !firstPosition.indices.empty())
    firstList->SetElement(firstPosition, firstRecord);
}

void CPatternSchemaLoop::StoreSecond() {
  if (secondList && !secondPosition.indices.empty())
    secondList->SetElement(secondPosition, secondRecord);
}

void CPatternSchemaLoop::WriteNewSecondElement() {
  if (!secondList || !secondList->IsChanged() || secondPosition.indices.empty())
    return;
  secondList->PutElement(secondPosition, secondRecord);
  secondList->SetChangedRecursive(false);
}

void CPatternSchemaLoop::ClearSecondChangedMarks() {
  for (CVariableZOPCategoryList* list = secondList; list; list = list->GetEnclosingList())
    list->SetChangedRecursive(false);
}

void CPatternSchemaLoop::StoreCurrentElements() {
  switch (loopMode) {
  case LoopMode::cmd_loop_mode_single:
    StoreFirst();
    return;
  case LoopMode::cmd_loop_mode_double_read:
    StoreFirst();
    StoreSecond();
    return;
  case LoopMode::cmd_loop_mode_double_extend:
    WriteNewSecondElement();
    StoreFirst();
    secondRecord.clear();
    ClearSecondChangedMarks();
    return;
  case LoopMode::cmd_loop_mode_double_change:
    StoreFirst();
    if (!secondListExhausted)
      StoreSecond();
    else
      WriteNewSecondElement();
    ClearSecondChangedMarks();
    return;
  default:
    return;
  }
}

} // namespace zop
