// Copying and assigning lists: which elements a copy takes, where each one lands, and
// the loop records that follow the copied elements; and the values that pass between a
// list's elements and the variables of a type instance.
#include "variables/ListCopy.h"

#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"
#include "variables/PinnedRecord.h"
#include "variables/VariableOwner.h"

#include <algorithm>

namespace zop {

bool NameContinues(std::u16string_view name, std::u16string_view given) {
  if (!name.starts_with(given))
    return false;
  return name.size() == given.size() || name[given.size()] == u':';
}

bool HaveSameMemberKinds(std::span<CVariable* const> variables, const ElementRecord& record) {
  if (variables.size() != record.size())
    return false;
  auto entry = record.begin();
  for (CVariable* variable : variables) {
    const CVariable* member = (entry++)->second.variable;
    if (!variable || !member || variable->GetKind() != member->GetKind())
      return false;
  }
  return true;
}

namespace {

const LoopStack& LoopsOrNone(const LoopStack* loops) {
  static const LoopStack none;
  return loops ? *loops : none;
}

// The position loop stands on in list; null without a loop.
const PositionPath* LoopPosition(const CPatternSchemaLoop* loop, const CVariableZOPCategoryList* list) {
  return loop ? loop->PositionFor(list) : nullptr;
}

std::vector<CVariable*> InstanceVariables(const CVariable& instance) {
  const CHeldTypeSchema* schema = instance.GetTypeSchema();
  return schema ? schema->GetNamedInstanceVariables() : std::vector<CVariable*>();
}

// The record the own loop of list holds for it; empty without one.
ElementRecord CurrentRecord(const CVariableZOPCategoryList& list, const LoopStack& loops) {
  ElementRecord record;
  CPatternSchemaLoop* own = nullptr;
  CPatternSchemaLoop* parent = nullptr;
  list.GetLoopPositions(own, parent, loops);
  if (const PinnedRecord* held = own ? own->RecordFor(&list) : nullptr)
    held->CopyTo(record);
  return record;
}

// target takes text; a list target paired with a list member takes the elements that
// member gives in place of its own.
void AssignMemberValue(CVariable& target, const ElementMember& from, const LoopStack& loops) {
  target.SetValue(from.text);
  CVariableZOPCategoryList* nestedTarget = AsCategoryList(&target);
  CVariableZOPCategoryList* nestedSource = AsCategoryList(from.variable);
  if (!nestedTarget || !nestedSource || nestedTarget == nestedSource)
    return;
  CPatternSchemaLoop* own = nullptr;
  CPatternSchemaLoop* parent = nullptr;
  nestedSource->GetLoopPositions(own, parent, loops);
  ElementMap elements;
  nestedSource->CollectSourceElements(own, parent, elements);
  nestedTarget->EmptyList(PositionPath());
  nestedTarget->CopyElements(nullptr, nullptr, ElementWriteMode::InsertOnly, nullptr, elements);
}

} // namespace

bool CVariableZOPCategoryList::AssignFrom(CVariable& other, LoopStack* loops) {
  if (&other == this)
    return true;
  value_ = other.GetValue();
  CVariableZOPCategoryList* source = AsCategoryList(&other);
  return source ? AssignList(*source, loops) : true;
}

bool CVariableZOPCategoryList::AssignContentFrom(CVariable& other, LoopStack* loops) {
  CVariableZOPCategoryList* source = AsCategoryList(&other);
  return source ? AssignList(*source, loops) : true;
}

bool CVariableZOPCategoryList::AssignList(CVariableZOPCategoryList& source, LoopStack* loops) {
  // Copying a list into itself would empty it before reading it.
  if (&source == this)
    return true;
  if (!HasCompatibleMembers(source)) {
    if (GetOwner())
      ReportPatternExecError309(GetOwner());
    return false;
  }
  const LoopStack& stack = LoopsOrNone(loops);
  CPatternSchemaLoop* own = nullptr;
  CPatternSchemaLoop* parent = nullptr;
  CPatternSchemaLoop* sourceOwn = nullptr;
  CPatternSchemaLoop* sourceParent = nullptr;
  GetLoopPositions(own, parent, stack);
  source.GetLoopPositions(sourceOwn, sourceParent, stack);
  if (!sourceOwn)
    return AssignAllElements(own, parent, source, sourceParent, loops);
  return AssignCurrentElement(own, parent, source, sourceOwn, sourceParent, loops);
}

void CVariableZOPCategoryList::CollectSourceElements(CPatternSchemaLoop* own, CPatternSchemaLoop* parent,
                                                     ElementMap& out) const {
  out.clear();
  if (const PositionPath* position = LoopPosition(own, this)) {
    PositionPath key = *position;
    key.list = const_cast<CVariableZOPCategoryList*>(this);
    own->RecordFor(this)->CopyTo(out[key]);
    return;
  }
  if (!GetEnclosingList()) {
    CopyElementsTo(out);
    return;
  }
  if (const PositionPath* outer = LoopPosition(parent, GetEnclosingList()))
    CollectChildElements(*outer, out);
}

bool CVariableZOPCategoryList::AssignAllElements(CPatternSchemaLoop* own, CPatternSchemaLoop* parent,
                                                 CVariableZOPCategoryList& source, CPatternSchemaLoop* sourceParent,
                                                 LoopStack* loops) {
  CVariableZOPCategoryList* enclosing = GetEnclosingList();
  if (!own && !enclosing && !source.GetEnclosingList() && !HasNestedListMember() && !source.HasNestedListMember()) {
    EmptyList(PositionPath());
    AppendFlatElements(source, LoopsOrNone(loops));
    return true;
  }
  ElementMap elements;
  source.CollectSourceElements(nullptr, sourceParent, elements);
  if (!enclosing)
    EmptyList(PositionPath());
  else if (!own && parent)
    EmptyList(*LoopPosition(parent, enclosing));
  CopyElements(own, parent, ElementWriteMode::Insert, loops, elements);
  if (!enclosing || own || parent)
    return true;
  // The copied elements hang under the append position of every list above: each of
  // those lists gains an element there.
  for (CVariableZOPCategoryList* list = enclosing; list; list = list->GetEnclosingList()) {
    PositionPath position;
    list->GetPositionPath(position);
    position.tentative = 0;
    ElementRecord record;
    list->MakeEmptyRecord(record);
    list->PutElement(position, record);
  }
  return true;
}

bool CVariableZOPCategoryList::AssignCurrentElement(CPatternSchemaLoop* own, CPatternSchemaLoop* parent,
                                                    CVariableZOPCategoryList& source, CPatternSchemaLoop* sourceOwn,
                                                    CPatternSchemaLoop* sourceParent, LoopStack* loops) {
  ElementMap elements;
  source.CollectSourceElements(sourceOwn, sourceParent, elements);
  if (!GetEnclosingList() && !own && !parent)
    EmptyList(PositionPath());
  CopyElements(own, parent, ElementWriteMode::Set, loops, elements);
  return true;
}

void CVariableZOPCategoryList::CopyElements(CPatternSchemaLoop* own, CPatternSchemaLoop* parent,
                                            ElementWriteMode mode, LoopStack* loops, const ElementMap& source) {
  CopyElementsUnder(own, parent, mode, LoopsOrNone(loops), source, nullptr);
}

bool CVariableZOPCategoryList::HasNestedListMember() const {
  for (const auto& entry : members_)
    if (AsCategoryList(entry.second.variable))
      return true;
  return false;
}

void CVariableZOPCategoryList::AppendFlatElements(const CVariableZOPCategoryList& source, const LoopStack& loops) {
  ElementRecord from;
  ElementRecord record;
  PositionPath destination;
  destination.list = this;
  for (std::size_t i = 0; i < source.elements_.size(); ++i) {
    source.elements_.ReadRecord(i, from);
    record.clear();
    auto target = members_.begin();
    for (auto member = from.begin(); member != from.end() && target != members_.end(); ++member, ++target)
      if (CVariable* targetMember = target->second.variable)
        record.Insert(*targetMember, member->second.text);
    destination.indices = {NextOwnIndex()};
    StoreElement(destination, record, true);
    StoreRecordAtPosition(destination, loops, record);
  }
}

PositionPath CVariableZOPCategoryList::CopyDestination(CPatternSchemaLoop* own, CPatternSchemaLoop* parent,
                                                       const PositionPath* under) {
  if (const PositionPath* position = LoopPosition(own, this)) {
    PositionPath destination = *position;
    destination.list = this;
    return destination;
  }
  PositionPath destination;
  GetPositionPath(destination);
  destination.tentative = 0;
  const PositionPath* outer = LoopPosition(parent, GetEnclosingList());
  if (!outer)
    outer = under;
  if (outer) {
    const std::size_t count = std::min(outer->indices.size(), destination.indices.size() - 1);
    std::copy_n(outer->indices.begin(), count, destination.indices.begin());
  }
  return destination;
}

void CVariableZOPCategoryList::CopyElementsUnder(CPatternSchemaLoop* own, CPatternSchemaLoop* parent,
                                                 ElementWriteMode mode, const LoopStack& loops,
                                                 const ElementMap& source, const PositionPath* under) {
  for (const auto& [key, sourceRecord] : source) {
    // Where this element goes: its nested elements are placed under it first.
    const PositionPath destination = CopyDestination(own, parent, under);
    ElementRecord record;
    record.Reserve(std::min(sourceRecord.size(), members_.size()));
    auto target = members_.begin();
    for (auto from = sourceRecord.begin(); from != sourceRecord.end() && target != members_.end();
         ++from, ++target) {
      CVariable* targetMember = target->second.variable;
      if (!targetMember)
        continue;
      record.Insert(*targetMember, from->second.text);
      CVariableZOPCategoryList* nestedSource = AsCategoryList(from->second.variable);
      CVariableZOPCategoryList* nestedTarget = AsCategoryList(targetMember);
      // Anything but two lists takes the text only.
      if (!nestedSource || !nestedTarget)
        continue;
      // A list copied into itself: this copy stops here.
      if (nestedSource == nestedTarget)
        return;
      ElementMap nested;
      if (!nestedSource->GetEnclosingList())
        nestedSource->CopyElementsTo(nested);
      else
        nestedSource->CollectChildElements(key, nested);
      CPatternSchemaLoop* nestedOwn = nullptr;
      CPatternSchemaLoop* nestedParent = nullptr;
      nestedTarget->GetLoopPositions(nestedOwn, nestedParent, loops);
      if (mode == ElementWriteMode::SetClearingNested)
        if (const PositionPath* outer = LoopPosition(nestedParent, this))
          nestedTarget->EmptyList(*outer);
      if (!nested.empty())
        nestedTarget->CopyElementsUnder(nestedOwn, nestedParent, mode, loops, nested, &destination);
    }
    if (mode == ElementWriteMode::InsertOnly) {
      StoreElement(destination, record, false);
      continue;
    }
    StoreElement(destination, record, true);
    if (own)
      own->SetListState(this, destination, record);
    StoreRecordAtPosition(destination, loops, record);
  }
}

bool CVariableZOPCategoryList::BuildRecordFromInstance(CVariable& instance, ElementMap& out) {
  out.clear();
  PositionPath position;
  GetPositionPath(position);
  position.tentative = 0;
  const std::vector<CVariable*> variables = InstanceVariables(instance);
  if (variables.empty())
    return true;
  if (!HaveSameMemberKinds(variables, members_)) {
    if (instance.GetOwner())
      ReportPatternExecError310(instance.GetOwner());
    return false;
  }
  ElementRecord& record = out[position];
  for (CVariable* variable : variables)
    record.Insert(*variable, variable->GetValue());
  return true;
}

bool CVariableZOPCategoryList::AssignFromInstance(CVariable& instance, LoopStack* loops) {
  CPatternSchemaLoop* own = nullptr;
  CPatternSchemaLoop* parent = nullptr;
  GetLoopPositions(own, parent, LoopsOrNone(loops));
  ElementMap elements;
  if (!BuildRecordFromInstance(instance, elements))
    return false;
  CopyElements(own, parent, ElementWriteMode::SetClearingNested, loops, elements);
  return true;
}

bool CVariableZOPCategoryList::AssignElementToInstance(CVariable& instance, LoopStack* loops) {
  const std::vector<CVariable*> variables = InstanceVariables(instance);
  if (variables.empty())
    return true;
  const LoopStack& stack = LoopsOrNone(loops);
  const ElementRecord source = CurrentRecord(*this, stack);
  if (!HaveSameMemberKinds(variables, source)) {
    if (instance.GetOwner())
      ReportPatternExecError310(instance.GetOwner());
    return false;
  }
  auto entry = source.begin();
  for (CVariable* variable : variables)
    AssignMemberValue(*variable, (entry++)->second, stack);
  return true;
}

bool CVariableZOPCategoryList::AssignElementRecord(const CVariable& sourceMember, const CVariable& target,
                                                  LoopStack* loops) {
  std::vector<CVariable*> targets = InstanceVariables(target);
  std::erase_if(targets, [&](const CVariable* v) { return !v || !NameContinues(v->GetName(), target.GetName()); });
  if (targets.empty())
    return true;
  const LoopStack& stack = LoopsOrNone(loops);
  const ElementRecord source = CurrentRecord(*this, stack);
  auto next = targets.begin();
  for (const auto& [index, member] : source) {
    if (next == targets.end())
      break;
    if (member.variable && NameContinues(member.variable->GetName(), sourceMember.GetName()))
      AssignMemberValue(**next++, member, stack);
  }
  return true;
}

void CVariableZOPCategoryList::CopyMembers(const CVariableZOPCategoryList& source) {
  for (const auto& [index, member] : source.members_)
    if (member.variable)
      members_.Insert(*member.variable, u"@");
}

bool CVariableZOPCategoryList::HasElementKind(const std::u16string& kindName, VariableKind kind) const {
  if (members_.empty() || !members_.begin()->second.variable)
    return false;
  switch (members_.begin()->second.variable->GetKind()) {
  case VariableKind::Stream:
  case VariableKind::String:
  case VariableKind::Distance:
  case VariableKind::CategoryStream:
    return kind == VariableKind::String || kindName == u"STRING";
  case VariableKind::Integer:
    return kind == VariableKind::Integer || kindName == u"INTEGER";
  default:
    return false;
  }
}

} // namespace zop
