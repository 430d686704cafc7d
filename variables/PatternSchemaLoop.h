// CPatternSchemaLoop: one running BEGIN ... END loop over one list, or over two lists at
// once, with the current element of each, and the list step that moves it. The
// interpreter keeps the active records as the loop stack (LoopStack.h): it starts the
// loop, runs the body, stores the elements back and steps on until the loop is finished.
//
// A step leaves each side's record reading its element in place (PinnedRecord): the
// body reads the stored texts, and a record is copied only when the list is written
// while the loop stands on it. Storing back writes nothing for a side whose record still
// reads its element.
#pragma once

#include "variables/ElementRecord.h"
#include "variables/LoopMode.h"
#include "variables/LoopStack.h"
#include "variables/PinnedRecord.h"
#include "variables/PositionPath.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace zop {

class CVariableOwner;
class CVariableZOPCategoryList;

class CPatternSchemaLoop {
public:
  // True when list is the first or the second list; never for null.
  bool Walks(const CVariableZOPCategoryList* list) const {
    return list && (list == firstList || list == secondList);
  }

  // Positions the loop on its first element(s); false when a step fails or the mode is
  // unknown. An empty list is no failure: the loop is finished at once.
  bool Start(LoopStack& loops);
  // Advances to the next element(s), as Start.
  bool Next(LoopStack& loops);
  // Writes the current element(s) back after the body has run; in the change and
  // extend modes a new element of the second list only when the body changed that list.
  void StoreCurrentElements();
  bool IsFinished() const { return exhausted; }

  // Copies the current position and record of list's side (the first side when list is
  // both); the record only when it is not that side's own. False for another list.
  bool GetPositionForList(const CVariableZOPCategoryList* list, PositionPath& position,
                          ElementRecord& record) const;
  bool GetPositionForId(const CVariableZOPCategoryList* list, PositionPath& position, ElementRecord& record) const {
    return GetPositionForList(list, position, record);
  }
  // The current position and record of list's side (the first side when list is
  // both); null for another list.
  const PositionPath* PositionFor(const CVariableZOPCategoryList* list) const;
  const PinnedRecord* RecordFor(const CVariableZOPCategoryList* list) const;
  // The current position and record of every side that list is.
  void SetPositionForList(const CVariableZOPCategoryList* list, PositionPath position, ElementRecord record);
  void SetListState(const CVariableZOPCategoryList* list, PositionPath position, ElementRecord record) {
    SetPositionForList(list, std::move(position), std::move(record));
  }
  // Writes the current records back into list, the second one only when list has
  // changed meanwhile; then clears list's changed flag.
  void StoreRecords(CVariableZOPCategoryList& list);

  // The entity that runs the loop; it reports a list that no loop walks. Not owned; may
  // be null.
  CVariableOwner* runner = nullptr;
  CVariableZOPCategoryList* firstList = nullptr;  // not owned
  CVariableZOPCategoryList* secondList = nullptr; // not owned; null for a single list
  LoopMode loopMode = LoopMode::None;
  // The condition form (37 to 40) of a loop over a list with a condition, else 0.
  std::int32_t conditionForm = 0;
  bool HasCondition() const { return conditionForm != 0; }
  // Copied from the loop command (1 or 2); the loop itself does not read it.
  std::int32_t commandValue = 0;
  // The running loops when this loop was prepared; not owned.
  LoopStack enclosingLoops;

  // The next step of the list goes to its first element. Start sets both.
  bool firstStart = true;
  bool secondStart = true;
  // Set when the step took the list's last element.
  bool firstLastElement = false;
  bool secondLastElement = false;
  // The loop has no further element.
  bool exhausted = false;
  // The second list ran out in mode cmd_loop_mode_double_change.
  bool secondListExhausted = false;

  PositionPath firstPosition;
  PinnedRecord firstRecord;
  PositionPath secondPosition;
  PinnedRecord secondRecord;

private:
  bool StepFirst(LoopStack& loops);
  bool StepSecond(LoopStack& loops);
  // Element 2 becomes a new element of the second list: empty texts, the next free
  // position (under the enclosing loop's element for a nested list).
  bool TakeNewSecondElement(LoopStack& loops);
  // The new element of the second list is written only when the body changed the list.
  void WriteNewSecondElement();
  void ClearSecondChangedMarks();
  void StoreFirst();
  void StoreSecond();
};

// The innermost active loop (searched from the end) whose first or second list is list.
CPatternSchemaLoop* FindLoopForList(const CVariableZOPCategoryList& list, const LoopStack& loops);

// How far the outermost loop over a list has come: the share of its list's elements up
// to and including the current one, in (0, 1]; none when no loop stands on an element.
std::optional<double> OuterLoopProgress(const LoopStack& loops);

// The list step: moves the innermost loop that walks list to its next element, the
// first one after a start (position and record are work copies, or that loop's own).
// The end of the list is no failure but sets the loop's flags. False when no loop walks
// list (reported through runner, when given) or its enclosing list has no current
// element.
bool AdvanceListLoop(CVariableZOPCategoryList& list, PositionPath& position, ElementRecord& record,
                     LoopStack& loops, CVariableOwner* runner);

} // namespace zop
