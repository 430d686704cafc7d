// CPatternSchemaLoop: one running BEGIN ... END loop over one list, or over two lists at
// once, with the current element of each. The interpreter keeps the active records as
// the loop stack (LoopStack.h) and adds its own fields here.
#pragma once

#include "variables/ElementRecord.h"
#include "variables/PositionPath.h"

#include <cstdint>

namespace zop {

class CVariableZOPCategoryList;

// The loop mode in which the end of the second list does not end the loop; the
// interpreter names the other modes (131 to 133).
inline constexpr std::int32_t kLoopModeDoubleChange = 130;

class CPatternSchemaLoop {
public:
  // True when list is the first or the second list; never for null.
  bool Walks(const CVariableZOPCategoryList* list) const {
    return list && (list == firstList || list == secondList);
  }

  // Copies the current position and record of list's side (the first side when list is
  // both); the record only when it is not that side's own. False for another list.
  bool GetPositionForId(const CVariableZOPCategoryList* list, PositionPath& position, ElementRecord& record) const;
  // The current position and record of every side that list is.
  void SetListState(const CVariableZOPCategoryList* list, PositionPath position, ElementRecord record);
  // Writes the current records back into list, the second one only when list has
  // changed meanwhile; then clears list's changed flag.
  void StoreRecords(CVariableZOPCategoryList& list);

  CVariableZOPCategoryList* firstList = nullptr;  // not owned
  CVariableZOPCategoryList* secondList = nullptr; // not owned; null for a single list
  std::int32_t loopMode = 0; // command kind 130 to 133

  // Set when the loop starts: the next step goes to the first element.
  bool firstStart = false;
  bool secondStart = false;
  // Set when the step reached the list's last element.
  bool firstLastElement = false;
  bool secondLastElement = false;
  bool exhausted = false;
  // The second list ran out in mode kLoopModeDoubleChange.
  bool secondListExhausted = false;

  PositionPath firstPosition;
  ElementRecord firstRecord;
  PositionPath secondPosition;
  ElementRecord secondRecord;
};

} // namespace zop
