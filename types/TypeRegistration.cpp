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

CVariable* CTypeSchema::RegisteredVariableAt(std::int32_t index) const {
  if (index < 0 || index >= static_cast<std::int32_t>(entries_.size()))
    return nullptr;
  const InstanceEntry& entry = entries_[static_cast<std::size_t>(index)];
  // Registration gives the variables it enters (top-level ones and list members) their
  // first index as entry index.
  if (entry.marker == EntryMarker::GroupEnd || !entry.variable || entry.variable->GetEntryIndex() != index)
    return nullptr;
  return entry.variable;
}

bool CTypeSchema::RenameInstanceVariable(std::int32_t index, std::int32_t first, std::int32_t last, CVREntity* owner,
                                         const std::u16string& oldPrefix, const std::u16string& newPrefix) {
  CVariable* variable = RegisteredVariableAt(index);
  if (!variable || !variable->IsInScopeOf(variable->GetName(), oldPrefix, first, last))
    return false;
  Rename(*variable, owner, oldPrefix, newPrefix);
  return true;
}

// Every variable in scope lies with its whole range in first..last, so its entry index
// does too: one walk over the range meets each once. Renaming keeps a variable's place
// (list members are held by entry index) and changes no other's scope.
void CTypeSchema::RegisterInstanceVariables(std::int32_t first, std::int32_t last, CVREntity* owner,
                                            const std::u16string& oldPrefix,
                                            const std::u16string& newPrefix) {
  const std::int32_t end = std::min(last, static_cast<std::int32_t>(entries_.size()) - 1);
  for (std::int32_t index = std::max(first, 0); index <= end; ++index)
    RenameInstanceVariable(index, first, last, owner, oldPrefix, newPrefix);
}

} // namespace zop
