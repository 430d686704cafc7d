// Registration of an instance: entry indices, names of unnamed variables, list
// membership and the top-level variables; and renaming under another name prefix.
#include "foundation/Text16.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"

#include <algorithm>

namespace zop {
namespace {

void Rename(CVariable& variable, CVREntity* owner, const std::u16string& oldPrefix,
            const std::u16string& newPrefix) {
  variable.SetName(newPrefix + variable.GetName().substr(oldPrefix.size()));
  variable.SetRegistrationText(oldPrefix);
  if (owner)
    variable.SetOwner(*owner);
  variable.SetRegistered(true);
}

void ClearRegisteredMarks(CVariable& variable) {
  variable.SetRegistered(false);
  if (CVariableZOPCategoryList* list = AsCategoryList(&variable))
    for (auto& [index, member] : list->GetMembers())
      if (member.variable)
        ClearRegisteredMarks(*member.variable);
}

} // namespace

// Every failing entry is reported; the pass goes on and fails at its end.
bool CTypeSchema::RegisterRange(std::int32_t first, std::int32_t last, ListStack& lists) {
  bool ok = true;
  for (std::int32_t i = first; i <= last;) {
    const InstanceEntry& entry = entries_[i];
    if (entry.marker != EntryMarker::GroupBegin) {
      ok = RegisterSingle(i, lists) && ok;
      ++i;
      continue;
    }
    const std::int32_t end = std::max(entry.variable->GetLastIndex(), i);
    ok = RegisterGroup(i, end, lists) && ok;
    i = end + 1;
  }
  return ok;
}

bool CTypeSchema::RegisterGroup(std::int32_t first, std::int32_t last, ListStack& lists) {
  CVariable& variable = *entries_[first].variable;
  if (CVariableZOPCategoryList* list = AsCategoryList(&variable)) {
    if (!RegisterInstanceVariable(variable, lists))
      return false;
    lists.push_back(list);
    const bool ok = RegisterRange(first + 1, last - 1, lists);
    lists.pop_back();
    return ok;
  }
  if (!IsCategoryItemCode(variable.GetItemCode()))
    return true;
  if (!RegisterInstanceVariable(variable, lists))
    return false;
  return RegisterRange(first + 1, last - 1, lists);
}

bool CTypeSchema::RegisterSingle(std::int32_t index, ListStack& lists) {
  CVariable& variable = *entries_[index].variable;
  if (!IsSingleItemCode(variable.GetItemCode()))
    return true;
  return RegisterInstanceVariable(variable, lists);
}

bool CTypeSchema::RegisterInstanceVariable(CVariable& variable, ListStack& lists) {
  variable.SetEntryIndex(variable.GetFirstIndex());
  if (variable.GetName().empty())
    variable.SetName(ToText(variable.GetFirstIndex()));
  CVariableZOPCategoryList* list = lists.empty() ? nullptr : lists.back();
  variable.SetParent(list);
  const bool isList = variable.GetKind() == VariableKind::List;
  std::int32_t placement = 0;
  bool entered = false;
  if (list) {
    placement = isList ? 1 : 2;
    entered = list->GetMembers().Insert(variable, std::u16string());
  } else {
    placement = isList ? 3 : 0;
    entered = namedInstances_.try_emplace(variable.GetEntryIndex(), &variable).second;
  }
  if (!entered) {
    TypeMessageLocation location = MakeLineLocation(variable.GetItemLine());
    location.elementName = variable.GetName();
    location.subjectText = variable.GetName();
    CMessage message(msg::ERR_DECL_TYPE_ELEM_6, location);
    message.Report();
    return false;
  }
  variable.SetPlacementCode(placement);
  return true;
}

void CTypeSchema::ResetRegistration() {
  for (auto& [index, variable] : namedInstances_)
    ClearRegisteredMarks(*variable);
}

// One pass is enough: a renamed variable keeps its place, and renaming one variable
// changes no other's scope.
void CTypeSchema::RegisterInstanceVariables(std::int32_t first, std::int32_t last, CVREntity* owner,
                                            const std::u16string& oldPrefix,
                                            const std::u16string& newPrefix) {
  ResetRegistration();
  for (auto& [index, variable] : namedInstances_) {
    if (variable->IsRegistered())
      continue;
    if (CVariableZOPCategoryList* list = AsCategoryList(variable)) {
      RegisterListVariables(*list, first, last, owner, oldPrefix, newPrefix);
      continue;
    }
    if (variable->IsInScopeOf(variable->GetName(), oldPrefix, first, last))
      Rename(*variable, owner, oldPrefix, newPrefix);
  }
}

void CTypeSchema::RegisterListVariables(CVariableZOPCategoryList& list, std::int32_t first,
                                        std::int32_t last, CVREntity* owner,
                                        const std::u16string& oldPrefix,
                                        const std::u16string& newPrefix) {
  list.GetPendingMembers().clear();
  for (auto& [index, member] : list.GetMembers()) {
    CVariable* element = member.variable;
    if (!element || element->IsRegistered())
      continue;
    if (CVariableZOPCategoryList* inner = AsCategoryList(element)) {
      RegisterListVariables(*inner, first, last, owner, oldPrefix, newPrefix);
      continue;
    }
    if (!element->IsInScopeOf(element->GetName(), oldPrefix, first, last))
      continue;
    Rename(*element, owner, oldPrefix, newPrefix);
    list.GetPendingMembers().Insert(*element, std::u16string());
  }
  if (!list.IsRegistered() && list.IsInScopeOf(list.GetName(), oldPrefix, first, last))
    Rename(list, owner, oldPrefix, newPrefix);
  list.MergePendingMembers();
}

} // namespace zop
