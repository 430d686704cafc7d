/*
 * Moves running loops through their lists and writes the elements back after the body. Start and
 * Next choose the steps by mode; a step finds its loop by list in the stack it is given, so the
 * loop must already be on that stack, and updates that loop's position, record and flags. A true
 * result means only that nothing failed, so the caller has to ask IsFinished before it runs the
 * body. StoreCurrentElements belongs before Next, which overwrites the positions and records it
 * reads.
 */
#include "variables/PatternSchemaLoop.h"

#include "variables/ListVariable.h"
#include "variables/VariableOwner.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace zop {
namespace {

// The list step on work copies of position and record (a PinnedRecord when they are the
// loop's own).
template <class Record>
bool Advance(CVariableZOPCategoryList& list, PositionPath& position, Record& record, LoopStack& loops,
             CVariableOwner* runner) {
  CPatternSchemaLoop* loop = FindLoopForList(list, loops);
  if (!loop) {
    if (runner)
      runner->ReportListOutsideLoop(list.GetName(), list.GetName());
    return false;
  }
  // Both are true when one list is both sides; the first side's start flag, position and record
  // then drive the step.
  const bool isFirst = loop->firstList == &list;
  const bool isSecond = loop->secondList == &list;
  bool& start = isFirst ? loop->firstStart : loop->secondStart;
  PositionPath& ownPosition = isFirst ? loop->firstPosition : loop->secondPosition;
  PinnedRecord& ownRecord = isFirst ? loop->firstRecord : loop->secondRecord;

  // A nested list walks the elements under its enclosing list's current one, found once
  // for the step and the look ahead.
  const bool nested = list.GetEnclosingList() != nullptr;
  PositionPath parent;
  bool atEnd = false;
  // The start flag is used up before the element is fetched, so it stays cleared even when the
  // enclosing list has no current element and the step fails.
  if (start) {
    loop->firstStart = isFirst ? false : loop->firstStart;
    loop->secondStart = isSecond ? false : loop->secondStart;
    if (!nested) {
      atEnd = list.GetFirstElement(position, record);
    } else {
      if (!list.GetParentLoopElement(loops, &parent))
        return false;
      atEnd = list.GetFirstChildElement(parent, position, record);
    }
  } else {
    if (&position != &ownPosition)
      position = ownPosition;
    // The two record types need different copies: a pinned one may be the loop's own and is then
    // left alone, while an ElementRecord is always a separate object and gets filled.
    if constexpr (std::is_same_v<Record, PinnedRecord>) {
      if (&record != &ownRecord)
        record = ownRecord;
    } else {
      ownRecord.CopyTo(record);
    }
    if (!nested) {
      atEnd = list.GetNextElement(position, record);
    } else {
      if (!list.GetParentLoopElement(loops, &parent))
        return false;
      atEnd = list.GetNextChildElement(parent, position, record);
    }
  }

  // Reaching the end returns before the store below. In change mode a separate second list only
  // sets its own flag, so the loop goes on; a list that is both sides still ends it.
  if (atEnd) {
    if (isSecond && !isFirst && loop->loopMode == LoopMode::cmd_loop_mode_double_change)
      loop->secondListExhausted = true;
    else
      loop->exhausted = true;
    return true;
  }

  // Is this the last one?
  if (!list.HasElementAfter(position, nested ? &parent : nullptr)) {
    // These flags are only raised here and stay up until Start clears them.
    if (isFirst)
      loop->firstLastElement = true;
    if (isSecond)
      loop->secondLastElement = true;
  }
  // Work copies that are the loop's own side already hold the state; only a list that
  // is both sides gives it to the second side as well.
  if (&position != &ownPosition)
    ownPosition = position;
  if constexpr (std::is_same_v<Record, PinnedRecord>) {
    if (&record != &ownRecord)
      ownRecord = record;
  } else {
    ownRecord = record;
  }
  if (isFirst && isSecond) {
    loop->secondPosition = loop->firstPosition;
    loop->secondRecord = loop->firstRecord;
  }
  return true;
}

} // namespace

// On false, position and record are left untouched.
bool CPatternSchemaLoop::GetPositionForList(const CVariableZOPCategoryList* list, PositionPath& position,
                                            ElementRecord& record) const {
  if (!Walks(list))
    return false;
  bool first = list == firstList;
  position = first ? firstPosition : secondPosition;
  (first ? firstRecord : secondRecord).CopyTo(record);
  return true;
}

// The pointer leads into the loop itself, so what it shows changes with the next step and it must
// not outlive the loop.
const PositionPath* CPatternSchemaLoop::PositionFor(const CVariableZOPCategoryList* list) const {
  if (!Walks(list))
    return nullptr;
  return list == firstList ? &firstPosition : &secondPosition;
}

const PinnedRecord* CPatternSchemaLoop::RecordFor(const CVariableZOPCategoryList* list) const {
  if (!Walks(list))
    return nullptr;
  return list == firstList ? &firstRecord : &secondRecord;
}

void CPatternSchemaLoop::SetPositionForList(const CVariableZOPCategoryList* list, PositionPath position,
                                            ElementRecord record) {
  if (!Walks(list))
    return;
  // The second side copies first, because the first side below moves position away and would leave
  // nothing to copy.
  if (list == firstList && list == secondList) {
    secondPosition = position;
    secondRecord = record;
  }
  if (list == firstList) {
    firstPosition = std::move(position);
    firstRecord = record;
    return;
  }
  secondPosition = std::move(position);
  secondRecord = record;
}

void CPatternSchemaLoop::StoreRecords(CVariableZOPCategoryList& list) {
  // A side that stands on no element has nothing to write back.
  if (&list == firstList && !firstPosition.indices.empty())
    list.PutElement(firstPosition, firstRecord);
  // The changed flag is tested here and cleared only afterwards; clearing it earlier would drop
  // the second record.
  if (&list == secondList && list.IsChanged() && !secondPosition.indices.empty())
    list.PutElement(secondPosition, secondRecord);
  list.SetChangedRecursive(false);
}

// The step works on the loop's own position and record, which it stores back itself.
bool CPatternSchemaLoop::StepFirst(LoopStack& loops) {
  if (!firstList)
    return false;
  return Advance(*firstList, firstPosition, firstRecord, loops, runner);
}

bool CPatternSchemaLoop::StepSecond(LoopStack& loops) {
  if (!secondList)
    return false;
  return Advance(*secondList, secondPosition, secondRecord, loops, runner);
}

// Prepares the element only in the loop's record and position; the list receives it when
// WriteNewSecondElement runs. For a list that is not nested, parent stays empty.
bool CPatternSchemaLoop::TakeNewSecondElement(LoopStack& loops) {
  if (!secondList)
    return false;
  PositionPath parent;
  if (secondList->GetEnclosingList() && !secondList->GetParentLoopElement(loops, &parent))
    return false;
  secondList->MakeEmptyRecord(secondRecord.Replace());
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
    // The first list has already moved when the second one ends. With 3 and 2 elements, the third
    // call puts the first side on element 3, finds no second one and finishes after two runs.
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
    // StepSecond may itself set secondListExhausted, so the flag is tested again below and the
    // same run gets a new element. With 3 first and 1 second elements, run 2 steps, hits the end
    // and takes a new element; run 3 skips the step. The flag holds until Start, so appended
    // elements are not walked.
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
    firstList->PutElement(firstPosition, firstRecord);
}

void CPatternSchemaLoop::StoreSecond() {
  if (secondList && !secondPosition.indices.empty())
    secondList->PutElement(secondPosition, secondRecord);
}

// When the body left the list unchanged, the prepared element is simply dropped and the next run
// prepares another.
void CPatternSchemaLoop::WriteNewSecondElement() {
  if (!secondList || !secondList->IsChanged() || secondPosition.indices.empty())
    return;
  secondList->PutElement(secondPosition, secondRecord);
  secondList->SetChangedRecursive(false);
}

// Also clears the enclosing lists, up to the outermost, which WriteNewSecondElement does not
// touch.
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
    // The write must precede both the clearing of the record, which holds the new texts, and the
    // clearing of the marks, which decide whether it is written.
    WriteNewSecondElement();
    StoreFirst();
    secondRecord.Replace().clear();
    ClearSecondChangedMarks();
    return;
  case LoopMode::cmd_loop_mode_double_change:
    StoreFirst();
    // An element the list already had is stored without asking for the changed flag; only a new
    // one depends on it.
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

// If loops 0 and 2 of the stack both walk the list, loop 2 is returned. Null entries are skipped.
CPatternSchemaLoop* FindLoopForList(const CVariableZOPCategoryList& list, const LoopStack& loops) {
  for (auto it = loops.rbegin(); it != loops.rend(); ++it)
    if (*it && (*it)->Walks(&list))
      return *it;
  return nullptr;
}

std::optional<double> OuterLoopProgress(const LoopStack& loops) {
  // Searches from the outermost end, passing over null entries, loops without a first list and
  // finished ones.
  const auto outer = std::find_if(loops.begin(), loops.end(), [](const CPatternSchemaLoop* loop) {
    return loop && loop->firstList && !loop->IsFinished();
  });
  if (outer == loops.end())
    return std::nullopt;
  const ElementStore& elements = (*outer)->firstList->GetElements();
  const std::size_t at = elements.Locate((*outer)->firstPosition.indices);
  if (at == ElementStore::npos)
    return std::nullopt;
  // Index 1 of 8 elements gives 2 / 8 = 0.25; the last element gives 1.
  return static_cast<double>(at + 1) / static_cast<double>(elements.size());
}

bool AdvanceListLoop(CVariableZOPCategoryList& list, PositionPath& position, ElementRecord& record,
                     LoopStack& loops, CVariableOwner* runner) {
  return Advance(list, position, record, loops, runner);
}

} // namespace zop
