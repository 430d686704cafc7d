// A nested list for the list tests and benchmarks: items (top level) with the members
// NAME and SUB, where SUB is a list with the member VALUE.
#pragma once

#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zop::test {

using Indices = std::vector<std::int32_t>;

inline PositionPath At(Indices indices) { return PositionPath{std::move(indices)}; }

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

} // namespace zop::test
