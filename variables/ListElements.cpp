// Walking the elements, storing records, member texts and loop positions.
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"
#include "variables/PinnedRecord.h"
#include "variables/VariableOwner.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace zop {
namespace {

bool SameIndices(const PositionPath& a, const PositionPath& b) { return a.indices == b.indices; }

// a has more indices than b and begins with all of b's.
bool IsUnder(IndexSpan a, IndexSpan b) {
  return a.size() > b.size() && std::equal(b.begin(), b.end(), a.begin());
}

// parent padded to depth with fill: the bound of the keys under parent.
PositionIndices PaddedProbe(IndexSpan parent, std::size_t depth, std::int32_t fill) {
  PositionIndices probe;
  probe.assign(parent.data(), parent.data() + parent.size());
  probe.resize(depth, fill);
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

std::size_t CVariableZOPCategoryList::FirstUnder(IndexSpan parent) const {
  const std::size_t depth = elements_.Depth();
  if (depth <= parent.size())
    return elements_.size();
  return elements_.LowerBound(PaddedProbe(parent, depth, std::numeric_limits<std::int32_t>::min()));
}

std::size_t CVariableZOPCategoryList::EndUnder(IndexSpan parent) const {
  const std::size_t depth = elements_.Depth();
  if (depth <= parent.size())
    return elements_.size();
  return elements_.UpperBound(PaddedProbe(parent, depth, std::numeric_limits<std::int32_t>::max()));
}

std::size_t CVariableZOPCategoryList::After(const PositionPath& position) const {
  // Keys of one list have one depth, so the key after an element's own is the next one.
  const std::size_t at = elements_.Locate(position.indices);
  return at != ElementStore::npos ? at + 1 : elements_.UpperBound(position.indices);
}

std::size_t CVariableZOPCategoryList::FirstIndex(const PositionPath* parent) const {
  const std::size_t at = parent ? FirstUnder(parent->indices) : 0;
  if (at >= elements_.size() || (parent && !IsUnder(elements_.Key(at), parent->indices)))
    return ElementStore::npos;
  return at;
}

std::size_t CVariableZOPCategoryList::NextIndex(const PositionPath& position, const PositionPath* parent) const {
  const std::size_t at = After(position);
  if (at >= elements_.size() || (parent && !IsUnder(elements_.Key(at), parent->indices)))
    return ElementStore::npos;
  return at;
}

namespace {

// Moves position (and the record, unless null) to element at; true when there is none.
template <class Record>
bool TakeElement(const ElementStore& elements, std::size_t at, PositionPath& position, Record* record) {
  if (at == ElementStore::npos)
    return true;
  position = elements.Path(at);
  if constexpr (std::is_same_v<Record, PinnedRecord>)
    record->Pin(elements, at);
  else if (record)
    elements.ReadRecord(at, *record);
  return false;
}

} // namespace

bool CVariableZOPCategoryList::GetFirstElement(PositionPath& position, ElementRecord& record) const {
  return TakeElement(elements_, FirstIndex(nullptr), position, &record);
}

bool CVariableZOPCategoryList::GetFirstElement(PositionPath& position, PinnedRecord& record) const {
  return TakeElement(elements_, FirstIndex(nullptr), position, &record);
}

bool CVariableZOPCategoryList::GetNextElement(PositionPath& position) const {
  return TakeElement<ElementRecord>(elements_, NextIndex(position, nullptr), position, nullptr);
}

bool CVariableZOPCategoryList::GetNextElement(PositionPath& position, ElementRecord& record) const {
  return TakeElement(elements_, NextIndex(position, nullptr), position, &record);
}

bool CVariableZOPCategoryList::GetNextElement(PositionPath& position, PinnedRecord& record) const {
  return TakeElement(elements_, NextIndex(position, nullptr), position, &record);
}

bool CVariableZOPCategoryList::GetFirstChildElement(const PositionPath& parent, PositionPath& position,
                                                    ElementRecord& record) const {
  return TakeElement(elements_, FirstIndex(&parent), position, &record);
}

bool CVariableZOPCategoryList::GetFirstChildElement(const PositionPath& parent, PositionPath& position,
                                                    PinnedRecord& record) const {
  return TakeElement(elements_, FirstIndex(&parent), position, &record);
}

bool CVariableZOPCategoryList::GetNextChildElement(const PositionPath& parent, PositionPath& position,
                                                   ElementRecord& record) const {
  return TakeElement(elements_, NextIndex(position, &parent), position, &record);
}

bool CVariableZOPCategoryList::GetNextChildElement(const PositionPath& parent, PositionPath& position,
                                                   PinnedRecord& record) const {
  return TakeElement(elements_, NextIndex(position, &parent), position, &record);
}

void CVariableZOPCategoryList::CollectChildElements(const PositionPath& parent, ElementMap& out) const {
  out.clear();
  if (!GetEnclosingList())
    return;
  for (std::size_t at = FirstUnder(parent.indices), end = EndUnder(parent.indices); at < end; ++at)
    elements_.ReadRecord(at, out.try_emplace(elements_.Path(at)).first->second);
}

std::int32_t CVariableZOPCategoryList::NextChildIndex(const PositionPath& parent) const {
  const std::size_t end = EndUnder(parent.indices);
  if (end == 0)
    return 0;
  IndexSpan last = elements_.Key(end - 1);
  return IsUnder(last, parent.indices) ? last.back() + 1 : 0;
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
  StoreElement(position, record, true);
}

void CVariableZOPCategoryList::PutElement(const PositionPath& position, const ElementRecord& record) {
  StoreElement(position, record, true);
}

void CVariableZOPCategoryList::PutElement(const PositionPath& position, PinnedRecord& record) {
  if (record.IsPinned()) {
    const std::size_t row = record.Row();
    // Reading that very element in place: it holds the record already.
    if (record.IsPinnedAt(elements_, row) && row < elements_.size() &&
        std::ranges::equal(elements_.Key(row), position.indices))
      return;
  }
  const std::size_t at = StoreElement(position, record.Hold(), true);
  if (at != ElementStore::npos)
    record.Pin(elements_, at);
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

bool CVariableZOPCategoryList::GetMemberText(const std::u16string& name, const PinnedRecord& record,
                                             std::u16string& text) const {
  text.clear();
  CVariable* member = LookUpMember(name);
  if (!member)
    return false;
  const std::optional<std::u16string_view> found = record.Text(*member);
  if (!found)
    return false;
  text.assign(*found);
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
      taken = SetMemberText(loop->firstRecord.Hold(), member.GetName(), text);
      PutElement(loop->firstPosition, loop->firstRecord);
    }
    if (loop->secondList == this && SameIndices(loop->secondPosition, position)) {
      taken = SetMemberText(loop->secondRecord.Hold(), member.GetName(), text) && taken;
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
