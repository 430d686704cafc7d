// Walking the elements, storing records, member texts and loop positions.
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"
#include "variables/VariableOwner.h"

#include <iterator>
#include <limits>

namespace zop {
namespace {

bool SameIndices(const PositionPath& a, const PositionPath& b) { return a.indices == b.indices; }

// parent padded to depth with fill: the bound of the keys under parent.
PositionPath PaddedProbe(const PositionPath& parent, std::size_t depth, std::int32_t fill) {
  PositionPath probe;
  probe.indices = parent.indices;
  probe.indices.resize(depth, fill);
  return probe;
}

CPatternSchemaLoop* FindLoopFor(const CVariableZOPCategoryList* list, const LoopStack& loops, std::int32_t& index) {
  for (std::size_t i = loops.size(); i-- > 0;) {
    if (loops[i] && loops[i]->Walks(list)) {
      index = static_cast<std::int32_t>(i);
      return loops[i];
    }
  }
  index = -1;
  return nullptr;
}

// Elementary kinds and every structure category but LIST.
bool IsScalarLike(VariableKind kind) {
  return CVariable::IsElementaryKind(kind) || (CVariable::IsCategoryKind(kind) && kind != VariableKind::List);
}

} // namespace

ElementMap::const_iterator CVariableZOPCategoryList::FirstUnder(const PositionPath& parent) const {
  std::size_t depth = elements_.Depth();
  if (depth <= parent.indices.size())
    return elements_.end();
  return elements_.lower_bound(PaddedProbe(parent, depth, std::numeric_limits<std::int32_t>::min()));
}

ElementMap::const_iterator CVariableZOPCategoryList::EndUnder(const PositionPath& parent) const {
  std::size_t depth = elements_.Depth();
  if (depth <= parent.indices.size())
    return elements_.end();
  return elements_.upper_bound(PaddedProbe(parent, depth, std::numeric_limits<std::int32_t>::max()));
}

bool CVariableZOPCategoryList::GetFirstElement(PositionPath& position, ElementRecord& record) const {
  if (elements_.empty())
    return true;
  position = elements_.begin()->first;
  record = elements_.begin()->second;
  return false;
}

ElementMap::const_iterator CVariableZOPCategoryList::After(const PositionPath& position) const {
  // Keys of one map have one depth, so the key after an element's own is the next one.
  auto at = elements_.Locate(position);
  return at != elements_.end() ? std::next(at) : elements_.upper_bound(position);
}

bool CVariableZOPCategoryList::GetNextElement(PositionPath& position) const {
  auto it = After(position);
  if (it == elements_.end())
    return true;
  position = it->first;
  return false;
}

bool CVariableZOPCategoryList::GetNextChildElement(const PositionPath& parent, PositionPath& position) const {
  auto it = After(position);
  if (it == elements_.end() || !IsUnderPosition(it->first, parent))
    return true;
  position = it->first;
  return false;
}

bool CVariableZOPCategoryList::GetNextElement(PositionPath& position, ElementRecord& record) const {
  auto it = After(position);
  if (it == elements_.end())
    return true;
  position = it->first;
  record = it->second;
  return false;
}

bool CVariableZOPCategoryList::GetFirstChildElement(const PositionPath& parent, PositionPath& position,
                                                    ElementRecord& record) const {
  auto it = FirstUnder(parent);
  if (it == elements_.end() || !IsUnderPosition(it->first, parent))
    return true;
  position = it->first;
  record = it->second;
  return false;
}

bool CVariableZOPCategoryList::GetNextChildElement(const PositionPath& parent, PositionPath& position,
                                                   ElementRecord& record) const {
  auto it = After(position);
  if (it == elements_.end() || !IsUnderPosition(it->first, parent))
    return true;
  position = it->first;
  record = it->second;
  return false;
}

void CVariableZOPCategoryList::CollectChildElements(const PositionPath& parent, ElementMap& out) const {
  out.clear();
  if (!GetEnclosingList())
    return;
  for (auto it = FirstUnder(parent), end = EndUnder(parent); it != end; ++it)
    out.try_emplace(it->first, it->second);
}

std::int32_t CVariableZOPCategoryList::NextChildIndex(const PositionPath& parent) const {
  auto it = EndUnder(parent);
  if (it == elements_.begin())
    return 0;
  --it;
  if (!IsUnderPosition(it->first, parent))
    return 0;
  return it->first.indices.back() + 1;
}

PositionPath CVariableZOPCategoryList::MakeAppendPosition(const PositionPath& parent) {
  PositionPath position;
  position.indices = parent.indices;
  position.indices.push_back(GetEnclosingList() ? NextChildIndex(parent) : NextOwnIndex());
  position.list = this;
  position.tentative = parent.tentative;
  return position;
}

void CVariableZOPCategoryList::SetElement(PositionPath position, ElementRecord record) {
  StoreElement(std::move(position), std::move(record), true);
}

void CVariableZOPCategoryList::PutElement(const PositionPath& position, const ElementRecord& record) {
  // An element in place takes the texts into its own storage, without a new record.
  auto at = elements_.Locate(position);
  if (at != elements_.end()) {
    at->second = record;
    return;
  }
  StoreElement(position, record, true);
}

void CVariableZOPCategoryList::MakeEmptyRecord(ElementRecord& record) const {
  record = members_;
  for (auto& [index, member] : record)
    member.text.clear();
}

CVariable* CVariableZOPCategoryList::FindMemberByName(const std::u16string& name) const {
  for (const auto& [index, member] : members_)
    if (member.variable && member.variable->GetName() == name)
      return member.variable;
  return nullptr;
}

CVariable* CVariableZOPCategoryList::LookUpMember(const std::u16string& name) const {
  VariableKind declared = GetDeclaredKind();
  if (declared == VariableKind::Unknown || declared == VariableKind::Type)
    return FindMemberByName(name);
  return members_.empty() ? nullptr : members_.begin()->second.variable;
}

bool CVariableZOPCategoryList::GetMemberText(const std::u16string& name, const ElementRecord& record,
                                             std::u16string& text) const {
  text.clear();
  CVariable* member = LookUpMember(name);
  if (!member)
    return false;
  const std::u16string* found = record.FindText(*member);
  if (!found)
    return false;
  text = *found;
  return true;
}

bool CVariableZOPCategoryList::SetMemberText(ElementRecord& record, const std::u16string& name,
                                             const std::u16string& text) const {
  CVariable* member = LookUpMember(name);
  if (!member)
    return false;
  std::u16string* found = record.FindText(*member);
  if (!found)
    return false;
  *found = text;
  return true;
}

bool CVariableZOPCategoryList::HasCompatibleMembers(const CVariableZOPCategoryList& other) const {
  if (members_.size() != other.members_.size())
    return false;
  auto theirs = other.members_.begin();
  for (auto ours = members_.begin(); ours != members_.end(); ++ours, ++theirs) {
    CVariable* a = ours->second.variable;
    CVariable* b = theirs->second.variable;
    if (!a || !b)
      return false;
    if (a->GetKind() == b->GetKind()) {
      if (a->GetKind() != VariableKind::List)
        continue;
      const CVariableZOPCategoryList* nestedA = AsCategoryList(a);
      const CVariableZOPCategoryList* nestedB = AsCategoryList(b);
      if (!nestedA || !nestedB || !nestedA->HasCompatibleMembers(*nestedB))
        return false;
      continue;
    }
    if (!GetOwner() || !IsScalarLike(b->GetKind()))
      return false;
  }
  return true;
}

CPatternSchemaLoop* CVariableZOPCategoryList::FindLoopPositionByList(const LoopStack& loops,
                                                                     std::int32_t& index) const {
  return FindLoopFor(this, loops, index);
}

void CVariableZOPCategoryList::GetLoopPositions(CPatternSchemaLoop*& own, CPatternSchemaLoop*& enclosing,
                                                const LoopStack& loops) const {
  std::int32_t index;
  own = FindLoopFor(this, loops, index);
  enclosing = GetEnclosingList() ? FindLoopFor(GetEnclosingList(), loops, index) : nullptr;
}

void CVariableZOPCategoryList::StoreRecordAtPosition(const PositionPath& position, const LoopStack& loops,
                                                     const ElementRecord& record) {
  for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
    CPatternSchemaLoop* loop = *it;
    if (!loop)
      continue;
    if (loop->firstList == this && SameIndices(loop->firstPosition, position)) {
      loop->firstRecord = record;
      PutElement(loop->firstPosition, record);
    }
    if (loop->secondList == this && SameIndices(loop->secondPosition, position)) {
      loop->secondRecord = record;
      if (!changed_)
        PutElement(loop->secondPosition, record);
    }
  }
}

bool CVariableZOPCategoryList::SetMemberTextAtPosition(const PositionPath& position, const CVariable& member,
                                                       const LoopStack& loops, const std::u16string& text) {
  for (auto it = loops.rbegin(); it != loops.rend(); ++it) {
    CPatternSchemaLoop* loop = *it;
    if (!loop)
      continue;
    bool taken = true;
    if (loop->firstList == this && SameIndices(loop->firstPosition, position)) {
      taken = SetMemberText(loop->firstRecord, member.GetName(), text);
      PutElement(loop->firstPosition, loop->firstRecord);
    }
    if (loop->secondList == this && SameIndices(loop->secondPosition, position)) {
      taken = SetMemberText(loop->secondRecord, member.GetName(), text) && taken;
      if (!changed_)
        PutElement(loop->secondPosition, loop->secondRecord);
    }
    if (!taken)
      return false;
  }
  return true;
}

CPatternSchemaLoop* CVariableZOPCategoryList::GetParentLoopElement(const LoopStack& loops,
                                                                   PositionPath* parent) const {
  CVariableZOPCategoryList* enclosing = GetEnclosingList();
  if (!enclosing)
    return nullptr;
  std::int32_t index;
  if (CPatternSchemaLoop* loop = FindLoopFor(enclosing, loops, index)) {
    if (parent)
      *parent = loop->firstList == enclosing ? loop->firstPosition : loop->secondPosition;
    return loop;
  }
  if (GetOwner())
    GetOwner()->ReportListOutsideLoop(GetName(), enclosing->GetName());
  return nullptr;
}

} // namespace zop
