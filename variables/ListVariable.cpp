// The list object: fields, value, element storage and append positions.
#include "variables/ListVariable.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace zop {

// Supplies the key helpers and the basic state of a list: its value text, its member sets and the
// storing of elements under full positions. Both StoreElement forms go through StoreAt, which
// finds the row, lets the caller's function write it and logs new tentative rows. GetPositionPath
// supplies the key for an append by asking this list and each enclosing one for its next index.
bool ListPositionOrder::operator()(const PositionPath& a, const PositionPath& b) const {
  if (a.list != b.list)
    return std::less<const CVariableZOPCategoryList*>()(a.list, b.list);
  return a.indices < b.indices;
}

bool IsUnderPosition(const PositionPath& a, const PositionPath& b) {
  // Also keeps std::equal within a. [1,4,0] lies under [1,4], but [1,4] does not lie under itself.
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

void CVariableZOPCategoryList::ShareValueOf(CVariable&) {}

// The value text is a plain field of the list, so there is nothing to create or delete.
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
  // The present members join the pending set first, then the member set is rebuilt from the union.
  for (const auto& [index, member] : members_)
    if (member.variable)
      pendingMembers_.Insert(*member.variable, std::u16string());
  members_.clear();
  for (const auto& [index, member] : pendingMembers_)
    members_.Insert(*member.variable, std::u16string());
  pendingMembers_.clear();
}

void CVariableZOPCategoryList::CopyElementsTo(ElementMap& out) const {
  out.clear();
  for (std::size_t i = 0; i < elements_.size(); ++i)
    elements_.ReadRecord(i, out[elements_.Path(i)]);
}

template <class Write> std::size_t CVariableZOPCategoryList::StoreAt(const PositionPath& key, bool overwrite, Write&& write) {
  if (key.indices.empty())
    return ElementStore::npos;
  // Tries the cheap lookup first, which suits a loop rewriting the element it stands on.
  if (overwrite) {
    const std::size_t found = elements_.Locate(key.indices);
    if (found != ElementStore::npos)
      return write(found, true);
  }
  // One search: appends land at the end.
  const std::size_t count = elements_.size();
  // With [4] as the last key, [5] goes to the end without a search, while [2] needs the lower
  // bound.
  const std::size_t at = count == 0 || IndicesBefore(elements_.Key(count - 1), key.indices)
                             ? count
                             : elements_.LowerBound(key.indices);
  // The row found is not before key, so if key is not before it either, the two are equal. Without
  // overwrite the old record stays and only its index is returned.
  if (at != count && !IndicesBefore(key.indices, elements_.Key(at)))
    return overwrite ? write(at, true) : at;
  const std::size_t stored = write(at, false);
  // Only new rows are logged; a rewritten one was logged when it was first stored, if it was
  // tentative.
  if (stored != ElementStore::npos && key.IsTentative())
    appendLog_.push_back(key.indices);
  return stored;
}

std::size_t CVariableZOPCategoryList::StoreElement(const PositionPath& key, const ElementRecord& record,
                                                   bool overwrite) {
  // The mark is passed on for a new row only; rewriting changes just the record.
  return StoreAt(key, overwrite, [&](std::size_t at, bool exists) {
    if (exists)
      elements_.WriteRecord(at, record);
    else
      at = elements_.Insert(at, key.indices, key.tentative, record);
    return at;
  });
}

std::size_t CVariableZOPCategoryList::StoreElement(const PositionPath& key, std::span<const MemberText> members,
                                                   bool overwrite) {
  // Expects members in strictly rising entry index, which AppendElementFromMembers checks before
  // calling.
  return StoreAt(key, overwrite, [&](std::size_t at, bool exists) {
    if (exists)
      elements_.WriteRecord(at, members);
    else
      at = elements_.Insert(at, key.indices, key.tentative, members);
    return at;
  });
}

// Rows nested below this one stay in their lists; EraseTrees takes those too.
void CVariableZOPCategoryList::EraseElement(std::size_t at) { elements_.Erase(at, at + 1); }

void CVariableZOPCategoryList::ClearElements() {
  elements_.Clear();
  appendLog_.clear();
  // Attempts stay open, so their starts must follow the emptied log. An old start of 5 would hide
  // the next five tentative appends from an undo.
  for (Attempt& attempt : attempts_)
    attempt.logStart = 0;
}

std::int32_t CVariableZOPCategoryList::NextOwnIndex() const {
  // Gaps are not refilled: last indices 0, 1 and 7 give 8.
  return elements_.empty() ? 0 : elements_.MaxLastIndex() + 1;
}

void CVariableZOPCategoryList::GetPositionPath(PositionPath& out) {
  std::size_t depth = 0;
  for (const CVariableZOPCategoryList* list = this; list; list = list->GetEnclosingList())
    ++depth;
  out.indices.resize(depth);
  // Filled from the back, as the walk goes outwards. If the outer list's largest index is 2 and
  // this list's is 4, the result is [3,5]: nested elements are keyed under the outer element that
  // is yet to be appended.
  for (const CVariableZOPCategoryList* list = this; list; list = list->GetEnclosingList())
    out.indices[--depth] = list->NextOwnIndex();
  out.list = this;
}

} // namespace zop
