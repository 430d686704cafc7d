#include "variables/PatternSchemaLoop.h"

#include "variables/ListVariable.h"

#include <utility>

namespace zop {

bool CPatternSchemaLoop::GetPositionForId(const CVariableZOPCategoryList* list, PositionPath& position,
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

void CPatternSchemaLoop::SetListState(const CVariableZOPCategoryList* list, PositionPath position,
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

} // namespace zop
