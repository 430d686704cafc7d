// Filling a list: appends from the members, parse attempts, element trees and emptying.
#include "foundation/StringUtils.h"
#include "variables/ListVariable.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace zop {

void RemoveElements(const ElementTree& tree) {
  for (const auto& [key, record] : tree) {
    CVariableZOPCategoryList* list = key.list;
    if (!list)
      continue;
    auto it = list->elements_.find(key);
    if (it != list->elements_.end())
      list->EraseElement(it);
  }
}

void CVariableZOPCategoryList::GetElementTree(const PositionPath& position, ElementTree* tree) const {
  tree->clear();
  auto root = elements_.find(position);
  if (root == elements_.end())
    return;
  std::vector<ElementTree::iterator> pending{tree->emplace(root->first, root->second).first};
  while (!pending.empty()) {
    ElementTree::iterator entry = pending.back();
    pending.pop_back();
    for (const auto& [index, member] : entry->second) {
      const CVariableZOPCategoryList* nested = AsCategoryList(member.variable);
      if (!nested)
        continue;
      for (auto it = nested->FirstUnder(entry->first), end = nested->EndUnder(entry->first); it != end; ++it) {
        auto [child, added] = tree->emplace(it->first, it->second);
        if (added)
          pending.push_back(child);
      }
    }
  }
}

void CVariableZOPCategoryList::EraseTrees(ElementMap::const_iterator first, ElementMap::const_iterator last) {
  // The nested lists hold more indices than this one, so erasing there leaves first to
  // last in place.
  for (auto it = first; it != last; ++it) {
    for (const auto& [index, member] : it->second) {
      CVariableZOPCategoryList* nested = AsCategoryList(member.variable);
      if (nested && nested != this)
        nested->EraseTrees(nested->FirstUnder(it->first), nested->EndUnder(it->first));
    }
  }
  while (first != last)
    first = EraseElement(first);
}

bool CVariableZOPCategoryList::EmptyList(const PositionPath& parent) {
  if (GetEnclosingList())
    EraseTrees(FirstUnder(parent), EndUnder(parent));
  else
    EraseTrees(elements_.begin(), elements_.end());
  return true;
}

void CVariableZOPCategoryList::ResetMemberTexts() {
  for (const auto& [index, member] : members_) {
    if (!member.variable)
      continue;
    member.variable->Reset();
    if (CVariableZOPCategoryList* nested = AsCategoryList(member.variable))
      nested->ResetMemberTexts();
  }
}

void CVariableZOPCategoryList::AppendElementFromMembers(bool tentative, const std::optional<std::u16string>& text) {
  PositionPath position;
  GetPositionPath(position);
  ElementRecord record;
  record.Reserve(members_.size());
  bool nested = false;
  for (const auto& [index, member] : members_) {
    CVariable* variable = member.variable;
    if (!variable)
      continue;
    std::u16string value = variable->GetParsedText();
    variable->Reset();
    if (variable->GetKind() == VariableKind::List) {
      value = u"$?$";
      nested = true;
    }
    if (text)
      value = *text;
    record.Insert(*variable, std::move(value));
  }
  position.tentative = tentative ? CurrentAttemptMark() : 0;
  StoreElement(position, std::move(record), false);
  ResetMemberTexts();
  // Only nested lists can hold tentative elements under a permanent one.
  if (!tentative && nested)
    CommitElement(position);
}

bool CVariableZOPCategoryList::IsLiveTentative(const PositionIndices& indices) const {
  auto it = elements_.find(PositionPath{indices});
  return it != elements_.end() && it->first.IsTentative();
}

void CVariableZOPCategoryList::TrimAppendLog() {
  while (appendLog_.size() > CurrentLogStart() && !IsLiveTentative(appendLog_.back()))
    appendLog_.pop_back();
}

std::vector<CVariableZOPCategoryList*> CVariableZOPCategoryList::ClearMarks(const ElementTree& tree) {
  std::vector<CVariableZOPCategoryList*> touched;
  for (const auto& [key, copy] : tree) {
    CVariableZOPCategoryList* list = key.list;
    if (!key.IsTentative() || !list)
      continue;
    auto it = list->elements_.find(key);
    if (it == list->elements_.end() || !it->first.IsTentative())
      continue;
    PositionPath permanent = it->first;
    permanent.tentative = 0;
    ElementRecord record = std::move(it->second);
    list->EraseElement(it);
    list->StoreElement(std::move(permanent), std::move(record), false);
    if (std::find(touched.begin(), touched.end(), list) == touched.end())
      touched.push_back(list);
  }
  return touched;
}

void CVariableZOPCategoryList::CollectTentativeKeys(ElementMap::const_iterator first, ElementMap::const_iterator last,
                                                    std::vector<PositionPath>& out) const {
  for (auto it = first; it != last; ++it) {
    if (it->first.IsTentative())
      out.push_back(it->first);
    for (const auto& [index, member] : it->second) {
      const CVariableZOPCategoryList* nested = AsCategoryList(member.variable);
      if (nested && nested != this)
        nested->CollectTentativeKeys(nested->FirstUnder(it->first), nested->EndUnder(it->first), out);
    }
  }
}

void CVariableZOPCategoryList::CommitElement(const PositionPath& position) {
  // The tree is walked in place; only its tentative keys are taken, and they are rare.
  auto root = elements_.find(position);
  if (root == elements_.end())
    return;
  std::vector<PositionPath> tentative;
  CollectTentativeKeys(root, std::next(root), tentative);
  if (tentative.empty())
    return;
  ElementTree tree;
  for (const PositionPath& key : tentative)
    tree.emplace(key, ElementRecord());
  for (CVariableZOPCategoryList* list : ClearMarks(tree))
    list->TrimAppendLog();
}

std::int32_t CVariableZOPCategoryList::OpenAttempt() {
  attemptSerial_ = attemptSerial_ == std::numeric_limits<std::int32_t>::max() ? kBaseAttempt + 1 : attemptSerial_ + 1;
  attempts_.push_back({attemptSerial_, appendLog_.size()});
  return attemptSerial_;
}

void CVariableZOPCategoryList::AcceptAttempt() {
  std::size_t start = CurrentLogStart();
  if (!attempts_.empty())
    attempts_.pop_back();
  if (!attempts_.empty())
    return; // the enclosing attempt answers for them now
  std::vector<PositionIndices> accepted(std::make_move_iterator(appendLog_.begin() + start),
                                                  std::make_move_iterator(appendLog_.end()));
  appendLog_.resize(start);
  for (const PositionIndices& indices : accepted)
    if (IsLiveTentative(indices))
      CommitElement(PositionPath{indices});
}

void CVariableZOPCategoryList::RemoveTentativeElements() {
  std::size_t start = CurrentLogStart();
  ElementTree tree;
  while (appendLog_.size() > start) {
    PositionIndices indices = std::move(appendLog_.back());
    appendLog_.pop_back();
    auto it = elements_.find(PositionPath{indices});
    if (it == elements_.end() || !it->first.IsTentative())
      continue;
    GetElementTree(it->first, &tree);
    RemoveElements(tree);
  }
  if (!attempts_.empty())
    attempts_.pop_back();
  parsedElementCount_ = 0;
}

bool CVariableZOPCategoryList::AssignFromTypedArray(const CVariableZOPCategoryList& source, bool strip) {
  EmptyList(PositionPath());
  for (const auto& [key, sourceRecord] : source.elements_) {
    ElementRecord record;
    record.Reserve(sourceRecord.size());
    for (const auto& [sourceIndex, sourceMember] : sourceRecord) {
      if (!sourceMember.variable)
        continue;
      for (const auto& [index, member] : members_) {
        if (!member.variable || member.variable->GetName() != sourceMember.variable->GetName())
          continue;
        record.Insert(*member.variable, strip ? StripEnclosingCharacters(sourceMember.text) : sourceMember.text);
      }
    }
    StoreElement(key, std::move(record), false);
  }
  return true;
}

} // namespace zop
