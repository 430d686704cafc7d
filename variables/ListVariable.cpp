// The list object: fields, value, element storage and append positions.
#include "variables/ListVariable.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace zop {

bool ListPositionOrder::operator()(const PositionPath& a, const PositionPath& b) const {
  if (a.list != b.list)
    return std::less<const CVariableZOPCategoryList*>()(a.list, b.list);
  return a.indices < b.indices;
}

bool IsUnderPosition(const PositionPath& a, const PositionPath& b) {
  if (a.indices.size() <= b.indices.size())
    return false;
  return std::equal(b.indices.begin(), b.indices.end(), a.indices.begin());
}

PositionPath ParentPosition(const PositionPath& p) {
  PositionPath parent;
  if (!p.indices.empty())
    parent.indices.assign(p.indices.begin(), p.indices.end() - 1);
  return parent;
}

CVariableZOPCategoryList* AsCategoryList(CVariable* variable) {
  if (!variable || variable->GetKind() != VariableKind::List)
    return nullptr;
  return dynamic_cast<CVariableZOPCategoryList*>(variable);
}

CVariableZOPCategoryList::CVariableZOPCategoryList() : CVariable(VariableKind::List, TypeItemCode::List, 0) {}

CVariableZOPCategoryList::CVariableZOPCategoryList(std::u16string name) : CVariableZOPCategoryList() {
  SetName(std::move(name));
}

CVariableZOPCategoryList::CVariableZOPCategoryList(std::int32_t group)
    : CVariable(VariableKind::List, TypeItemCode::List, group) {}

CVariableZOPCategoryList::~CVariableZOPCategoryList() = default;

bool CVariableZOPCategoryList::AssignFrom(CVariable& other, LoopStack*) {
  if (&other != this)
    value_ = other.GetValue();
  return true;
}

bool CVariableZOPCategoryList::AssignContentFrom(CVariable&, LoopStack*) { return true; }

void CVariableZOPCategoryList::ShareValueOf(CVariable&) {}

void CVariableZOPCategoryList::CreateValue() {}

void CVariableZOPCategoryList::DeleteValue() {}

void CVariableZOPCategoryList::ReleaseValue() {
  ClearElements();
  members_.clear();
  CVariable::ReleaseValue();
}

void CVariableZOPCategoryList::ClearValue() { value_.clear(); }

void CVariableZOPCategoryList::SetValue(const std::u16string& text) { value_ = text; }

const std::u16string& CVariableZOPCategoryList::GetValue() const { return value_; }

void CVariableZOPCategoryList::SetChangedRecursive(bool value) {
  changed_ = value;
  if (!value)
    return;
  for (CVariableZOPCategoryList* list = GetEnclosingList(); list; list = list->GetEnclosingList())
    list->changed_ = true;
}

void CVariableZOPCategoryList::MergePendingMembers() {
  if (pendingMembers_.empty())
    return;
  for (const auto& [index, member] : members_)
    if (member.variable)
      pendingMembers_.Insert(*member.variable, std::u16string());
  members_.clear();
  for (const auto& [index, member] : pendingMembers_)
    members_.Insert(*member.variable, std::u16string());
  pendingMembers_.clear();
}

void CVariableZOPCategoryList::CopyElementsTo(ElementMap& out) const {
  if (&out != &elements_)
    out = elements_;
}

ElementMap::iterator CVariableZOPCategoryList::StoreElement(PositionPath key, ElementRecord record,
                                                            bool overwrite) {
  if (key.indices.empty())
    return elements_.end();
  key.list = this;
  if (overwrite) {
    auto found = elements_.Locate(key);
    if (found != elements_.end()) {
      found->second = std::move(record);
      return found;
    }
  }
  // One search: appends land at the end, where the hint makes the insertion O(1).
  auto at = elements_.empty() || ElementMap::KeyLess(std::prev(elements_.end())->first, key)
                ? elements_.end()
                : elements_.lower_bound(key);
  if (at != elements_.end() && !ElementMap::KeyLess(key, at->first)) {
    if (overwrite)
      at->second = std::move(record);
    return at;
  }
  if (key.indices.size() > 1)
    ++lastIndexUse_[key.indices.back()];
  if (key.IsTentative())
    appendLog_.push_back(key.indices);
  return elements_.emplace_hint(at, std::move(key), std::move(record));
}

ElementMap::iterator CVariableZOPCategoryList::EraseElement(ElementMap::const_iterator it) {
  const PositionIndices& indices = it->first.indices;
  if (indices.size() > 1) {
    auto use = lastIndexUse_.find(indices.back());
    if (use != lastIndexUse_.end() && --use->second == 0)
      lastIndexUse_.erase(use);
  }
  return elements_.erase(it);
}

void CVariableZOPCategoryList::ClearElements() {
  elements_.clear();
  lastIndexUse_.clear();
  appendLog_.clear();
  for (Attempt& attempt : attempts_)
    attempt.logStart = 0;
}

std::int32_t CVariableZOPCategoryList::NextOwnIndex() const {
  if (elements_.empty())
    return 0;
  if (lastIndexUse_.empty())
    return elements_.rbegin()->first.indices.back() + 1;
  return lastIndexUse_.rbegin()->first + 1;
}

void CVariableZOPCategoryList::GetPositionPath(PositionPath& out) {
  std::size_t depth = 0;
  for (const CVariableZOPCategoryList* list = this; list; list = list->GetEnclosingList())
    ++depth;
  out.indices.resize(depth);
  for (const CVariableZOPCategoryList* list = this; list; list = list->GetEnclosingList())
    out.indices[--depth] = list->NextOwnIndex();
  out.list = this;
}

} // namespace zop
