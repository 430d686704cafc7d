// The backtracking reset of an instance range and the walks over its items.
#include "types/TypeSchema.h"
#include "variables/Variable.h"

namespace zop {
// Groups are found through their variable's last index, which is their end entry.
bool CTypeSchema::ResetInstanceRange(std::int32_t first, std::int32_t last) {
  const int cursor = input_.Cursor();
  for (std::int32_t i = first; i <= last; ++i) {
    const InstanceEntry& entry = entries_[static_cast<std::size_t>(i)];
    CVariable& variable = *entry.variable;
    if (entry.marker == EntryMarker::GroupBegin) {
      // A category: its elements are reset as the walk goes on through them.
      if (IsCategoryItemCode(variable.GetItemCode())) {
        // Only a variable with a parent is reset, but the match below is set either way.
        if (variable.GetParent())
          variable.Reset();
        // Start and end are the same, so with the cursor at 7 the category holds the empty match 7
        // to 7.
        variable.SetMatch(cursor, cursor);
      } else {
        // Any other group is passed over whole: with its end entry at 9, i becomes 9 and the loop
        // goes on at 10.
        i = variable.GetLastIndex();
      }
      continue;
    }
    if (entry.marker == EntryMarker::Single && IsElementaryItemCode(variable.GetItemCode())) {
      if (variable.GetParent())
        variable.Reset();
      variable.ClearValue();
    }
  }
  return true;
}

std::int32_t CTypeSchema::NextTopLevelItem(std::int32_t first, std::int32_t last, std::int32_t from,
                                           ItemRange& out, bool clear) const {
  out = ItemRange();
  if (first < 0 || first >= static_cast<std::int32_t>(entries_.size()))
    return -1;
  // Children sit one group deeper than their category. Take groups 1, 2, 2, 3, 2, 1 at entries 0
  // to 5, where 2 and 4 are a begin and its end: from 1 gives 1..1 and returns 2, from 2 gives
  // 2..4 and returns 5, from 5 returns -1.
  const std::int32_t level = entries_[static_cast<std::size_t>(first)].group + 1;
  for (std::int32_t i = from; i <= last; ++i) {
    const InstanceEntry& entry = entries_[static_cast<std::size_t>(i)];
    // Clearing comes before the level test, so entries nested deeper are emptied too.
    if (clear)
      entry.variable->ClearValue();
    if (entry.group != level)
      continue;
    if (entry.marker == EntryMarker::GroupBegin) {
      out.first = i;
      continue;
    }
    if (entry.marker == EntryMarker::Single)
      out.first = i;
    out.last = i;
    out.variable = entry.variable;
    return i + 1;
  }
  return -1;
}

CVariable& CTypeSchema::FindEnclosingVariable(CVariable& variable) const {
  const std::int32_t index = variable.GetEntryIndex();
  if (index < 0 || index >= static_cast<std::int32_t>(entries_.size()))
    return variable;
  // Going backwards, entries as deep as the variable or deeper are passed, and the first begin or
  // single with a smaller group is the answer. The root category finds none and gets itself back.
  for (std::int32_t i = index; i >= 0; --i) {
    const InstanceEntry& entry = entries_[static_cast<std::size_t>(i)];
    if (entry.marker != EntryMarker::GroupEnd && entry.group < variable.GetGroupNumber())
      return *entry.variable;
  }
  return variable;
}

} // namespace zop
