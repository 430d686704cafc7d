// A nested list for the list tests: items (top level) with the members NAME and SUB,
// where SUB is a list with the member VALUE.
#pragma once

#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop::test {

using Indices = std::vector<std::int32_t>;

inline PositionPath At(Indices indices) { return PositionPath{std::move(indices)}; }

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

struct NestedList {
  NestedList() {
    items.SetEntryIndex(0);
    name.SetEntryIndex(1);
    sub.SetEntryIndex(2);
    value.SetEntryIndex(3);
    name.CreateValue();
    value.CreateValue();
    sub.SetEnclosingList(&items);
    items.GetMembers().Insert(name, u"");
    items.GetMembers().Insert(sub, u"SUB");
    sub.GetMembers().Insert(value, u"");
  }

  // One element of items, or of SUB under the items element being built.
  void AppendItem(const std::u16string& text, bool tentative = false) {
    name.SetParsedText(text);
    items.AppendElementFromMembers(tentative);
  }
  void AppendSub(const std::u16string& text, bool tentative = false) {
    value.SetParsedText(text);
    sub.AppendElementFromMembers(tentative);
  }
  // The text of member in list's element at indices; "<none>" when absent.
  static std::u16string TextAt(const CVariableZOPCategoryList& list, Indices indices, const CVariable& member) {
    auto it = list.GetElements().find(At(std::move(indices)));
    if (it == list.GetElements().end())
      return u"<none>";
    const std::u16string* text = it->second.FindText(member);
    return text ? *text : u"<none>";
  }

  CVariableZOPCategoryList items{u"items"};
  CVariableZOPString name{u"NAME"};
  CVariableZOPCategoryList sub{u"SUB"};
  CVariableZOPString value{u"VALUE"};
};

class NestedListTest : public ::testing::Test, public NestedList {};

} // namespace zop::test
