// Stepping the loop that walks a list: the part of the declared entity that runs
// BEGIN ... END loops over lists and nested lists.
#include "types/VREntity.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"

namespace zop {
namespace {

// The next element after position: of the whole list, or under the enclosing list's
// current element. True at the end; false when there is no parent element (reported
// through parentMissing).
bool StepToNext(CVariableZOPCategoryList& list, const LoopStack& loops, PositionPath& position,
                ElementRecord& record, bool& parentMissing) {
  parentMissing = false;
  if (!list.GetEnclosingList())
    return list.GetNextElement(position, record);
  PositionPath parent;
  if (!list.GetParentLoopElement(loops, &parent)) {
    parentMissing = true;
    return true;
  }
  return list.GetNextChildElement(parent, position, record);
}

} // namespace

CPatternSchemaLoop* FindLoopForList(const CVariableZOPCategoryList& list, const LoopStack& loops) {
  for (auto it = loops.rbegin(); it != loops.rend(); ++it)
    if (*it && (*it)->Walks(&list))
      return *it;
  return nullptr;
}

bool CVREntity::AdvanceListLoop(CVariableZOPCategoryList& list, PositionPath& position,
                                ElementRecord& record, LoopStack& loops) {
  CPatternSchemaLoop* loop = FindLoopForList(list, loops);
  if (!loop) {
    ReportListOutsideLoop(list.GetName(), list.GetName());
    return false;
  }
  const bool isFirst = loop->firstList == &list;
  const bool isSecond = loop->secondList == &list;
  bool& start = isFirst ? loop->firstStart : loop->secondStart;

  bool atEnd = false;
  if (start) {
    loop->firstStart = isFirst ? false : loop->firstStart;
    loop->secondStart = isSecond ? false : loop->secondStart;
    if (!list.GetEnclosingList()) {
      atEnd = list.GetFirstElement(position, record);
    } else {
      PositionPath parent;
      if (!list.GetParentLoopElement(loops, &parent))
        return false;
      atEnd = list.GetFirstChildElement(parent, position, record);
    }
  } else {
    loop->GetPositionForId(&list, position, record);
    bool parentMissing = false;
    atEnd = StepToNext(list, loops, position, record, parentMissing);
    if (parentMissing)
      return false;
  }

  if (atEnd) {
    if (isSecond && !isFirst && loop->loopMode == LoopMode::cmd_loop_mode_double_change)
      loop->secondListExhausted = true;
    else
      loop->exhausted = true;
    return true;
  }

  // One element ahead, on copies: is this the last one? (The step writes the record
  // only when it finds one, so it starts empty.)
  PositionPath ahead = position;
  ElementRecord aheadRecord;
  bool parentMissing = false;
  if (StepToNext(list, loops, ahead, aheadRecord, parentMissing)) {
    if (isFirst)
      loop->firstLastElement = true;
    if (isSecond)
      loop->secondLastElement = true;
  }
  // Work copies that are the loop's own side already hold the state; only a list that
  // is both sides gives it to the second side as well.
  PositionPath& ownPosition = isFirst ? loop->firstPosition : loop->secondPosition;
  ElementRecord& ownRecord = isFirst ? loop->firstRecord : loop->secondRecord;
  if (&position != &ownPosition || &record != &ownRecord) {
    loop->SetListState(&list, position, record);
  } else if (isFirst && isSecond) {
    loop->secondPosition = position;
    loop->secondRecord = record;
  }
  return true;
}

} // namespace zop
