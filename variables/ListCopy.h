// Copying elements between lists: the ways a copy stores each element, and the name
// match of the record assignments. The operations themselves are members of
// CVariableZOPCategoryList.
#pragma once

#include <cstdint>
#include <string_view>

namespace zop {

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

} // namespace zop
