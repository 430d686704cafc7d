// Copying elements between lists and type instances: the ways a copy stores each
// element, and the kind and name checks of the record assignments. The operations themselves are members of
// CVariableZOPCategoryList.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zop {

class CVariable;
class ElementRecord;

// How a copy stores each new element.
enum class ElementWriteMode : std::int32_t {
  // Insert, overwriting an element already at the key; loop records follow.
  Insert = 0,
  // Create or overwrite; loop records follow.
  Set = 1,
  // As Set, but a nested target is first cleared under its enclosing loop's element.
  SetClearingNested = 2,
  // Insert only: an element already at the key keeps its record; loops are not told.
  InsertOnly = 3,
};

// name is given itself, or a member of it: it continues given with ':'.
bool NameContinues(std::u16string_view name, std::u16string_view given);

// As many variables as record has members, and of the same kind pair by pair in member
// order.
bool HaveSameMemberKinds(std::span<CVariable* const> variables, const ElementRecord& record);

} // namespace zop
