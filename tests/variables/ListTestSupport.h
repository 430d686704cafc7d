// Helpers of the list tests around the nested list of tests/support/NestedList.h.
#pragma once

#include "tests/support/NestedList.h"
#include "variables/ListVariable.h"

#include <gtest/gtest.h>
#include <vector>

namespace zop::test {

// The element keys of list, in order.
inline std::vector<Indices> Keys(const CVariableZOPCategoryList& list) {
  std::vector<Indices> keys;
  for (const auto& [key, record] : list.GetElements())
    keys.push_back(key.indices);
  return keys;
}

inline std::vector<Indices> TentativeKeys(const CVariableZOPCategoryList& list) {
  std::vector<Indices> keys;
  for (const auto& [key, record] : list.GetElements())
    if (key.IsTentative())
      keys.push_back(key.indices);
  return keys;
}

// Removes the element at position with everything nested below it.
inline void RemoveTree(CVariableZOPCategoryList& list, const PositionPath& position) {
  ElementTree tree;
  list.GetElementTree(position, &tree);
  RemoveElements(tree);
}

class NestedListTest : public ::testing::Test, public NestedList {};

} // namespace zop::test
