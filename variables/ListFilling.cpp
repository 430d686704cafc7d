// Filling a list: appends from the members, parse attempts, element trees and emptying.
#include "foundation/StringUtils.h"
#include "variables/ListVariable.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace zop {

// Turns the parsed texts of a list's members into stored elements, and takes elements out again
// singly or with everything nested below them. A tentative append is also logged, and open
// attempts form a stack that cuts this log into segments. Ending an attempt works on the innermost
// segment: its elements are handed on, made permanent or erased. Nested elements live in the
// stores of other lists, so the tree walks go through the list members of a record and match rows
// by the leading indices they share.
void RemoveElements(const ElementTree& tree) {
  for (const auto& [key, record] : tree) {
    CVariableZOPCategoryList* list = key.list;
    if (!list)
      continue;
    // Looked up afresh for each key, since an earlier erase may have shifted the rows of the same
    // list.
    const std::size_t at = list->elements_.Find(key.indices);
    if (at != ElementStore::npos)
      list->EraseElement(at);
  }
}

void CVariableZOPCategoryList::GetElementTree(const PositionPath& position, ElementTree* tree) const {
  tree->clear();
  const std::size_t root = elements_.Find(position.indices);
  if (root == ElementStore::npos)
    return;
  auto entry = tree->emplace(elements_.Path(root), ElementRecord()).first;
  elements_.ReadRecord(root, entry->second);
  // Map iterators stay valid while entries are added, so the work list can hold them as the tree
  // grows.
  std::vector<ElementTree::iterator> pending{entry};
  while (!pending.empty()) {
    entry = pending.back();
    pending.pop_back();
    for (const auto& [index, member] : entry->second) {
      const CVariableZOPCategoryList* nested = AsCategoryList(member.variable);
      if (!nested)
        continue;
      const ElementStore& store = nested->elements_;
      // The nested store holds rows for all outer elements. For the entry [2] this range takes
      // [2,0] and [2,1] but not [3,0].
      for (std::size_t at = nested->FirstUnder(entry->first.indices), end = nested->EndUnder(entry->first.indices);
           at < end; ++at) {
        auto [child, added] = tree->emplace(store.Path(at), ElementRecord());
        // A key already in the tree is not queued again, so every row is expanded once even if two
        // members lead to it.
        if (!added)
          continue;
        store.ReadRecord(at, child->second);
        pending.push_back(child);
      }
    }
  }
}

void CVariableZOPCategoryList::EraseTrees(std::size_t first, std::size_t last) {
  // The nested lists hold more indices than this one, so erasing there leaves first to
  // last in place.
  for (std::size_t at = first; at < last; ++at) {
    for (const StoredMember& member : elements_.Record(at).Members()) {
      CVariableZOPCategoryList* nested = AsCategoryList(member.variable);
      // Going into this same list would erase rows while the loop still counts on them.
      if (nested && nested != this) {
        IndexSpan key = elements_.Key(at);
        nested->EraseTrees(nested->FirstUnder(key), nested->EndUnder(key));
      }
    }
  }
  // The append log is left alone here. Its entries for erased rows go stale, and the readers of
  // the log look each one up before using it.
  elements_.Erase(first, last);
}

bool CVariableZOPCategoryList::EmptyList(const PositionPath& parent) {
  // A nested list with parent [3] loses [3,0] and [3,1] but keeps [4,0]; a top-level list ignores
  // parent.
  if (GetEnclosingList())
    EraseTrees(FirstUnder(parent.indices), EndUnder(parent.indices));
  else
    EraseTrees(0, elements_.size());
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
  // Mark 0 means permanent, so any tentative element needs a nonzero attempt number.
  position.tentative = tentative ? CurrentAttemptMark() : 0;
  // The texts are stored straight from the members, then the members are reset.
  static constexpr std::u16string_view kListText = u"$?$";
  std::vector<MemberText>& texts = appendTexts_;
  texts.clear();
  bool nested = false;
  for (const auto& [index, member] : members_) {
    CVariable* variable = member.variable;
    if (!variable)
      continue;
    // This is a view of the member's own text, not a copy, so no member may be reset before the
    // element is stored.
    std::u16string_view value = variable->GetParsedText();
    if (variable->GetKind() == VariableKind::List) {
      value = kListText;
      nested = true;
    }
    // A given text replaces the list placeholder too, but nested stays set and the commit below
    // still happens.
    if (text)
      value = *text;
    texts.push_back({variable->GetEntryIndex(), variable, value});
  }
  const auto inOrder = [](const MemberText& a, const MemberText& b) { return a.index < b.index; };
  // Finding no pair out of order means strictly rising indices. 1, 3, 7 is stored directly; 3, 1
  // or a repeated 3, 3 takes the slower way through a record.
  if (std::adjacent_find(texts.begin(), texts.end(), [&](const MemberText& a, const MemberText& b) {
        return !inOrder(a, b);
      }) == texts.end()) {
    StoreElement(position, texts, false);
  } else {
    // Entry indices changed since the members were entered: the record orders them.
    ElementRecord record;
    for (const MemberText& member : texts)
      record.Insert(*member.variable, std::u16string(member.text));
    StoreElement(position, record, false);
  }
  // Drops the views before the resets change the texts behind them.
  texts.clear();
  for (const auto& [index, member] : members_)
    if (member.variable)
      member.variable->Reset();
  ResetMemberTexts();
  // Only nested lists can hold tentative elements under a permanent one.
  if (!tentative && nested)
    CommitElement(position);
}

bool CVariableZOPCategoryList::IsLiveTentative(const PositionIndices& indices) const {
  const std::size_t at = elements_.Find(indices);
  return at != ElementStore::npos && elements_.Mark(at) != 0;
}

void CVariableZOPCategoryList::TrimAppendLog() {
  // Stops at the first entry that is still tentative, so stale entries below it remain. Entries of
  // enclosing attempts, before the log start, are out of reach.
  while (appendLog_.size() > CurrentLogStart() && !IsLiveTentative(appendLog_.back()))
    appendLog_.pop_back();
}

std::vector<CVariableZOPCategoryList*> CVariableZOPCategoryList::ClearMarks(const ElementTree& tree) {
  std::vector<CVariableZOPCategoryList*> touched;
  for (const auto& [key, copy] : tree) {
    CVariableZOPCategoryList* list = key.list;
    if (!key.IsTentative() || !list)
      continue;
    const std::size_t at = list->elements_.Find(key.indices);
    // The key is only a copy; the mark in the store decides whether there is still something to
    // clear.
    if (at == ElementStore::npos || list->elements_.Mark(at) == 0)
      continue;
    list->elements_.SetMark(at, 0);
    if (std::find(touched.begin(), touched.end(), list) == touched.end())
      touched.push_back(list);
  }
  return touched;
}

void CVariableZOPCategoryList::CollectTentativeKeys(std::size_t first, std::size_t last,
                                                    std::vector<PositionPath>& out) const {
  for (std::size_t at = first; at < last; ++at) {
    if (elements_.Mark(at) != 0)
      out.push_back(elements_.Path(at));
    // Permanent rows are searched as well, because rows nested below them can carry marks of their
    // own.
    for (const StoredMember& member : elements_.Record(at).Members()) {
      const CVariableZOPCategoryList* nested = AsCategoryList(member.variable);
      if (nested && nested != this) {
        IndexSpan key = elements_.Key(at);
        nested->CollectTentativeKeys(nested->FirstUnder(key), nested->EndUnder(key), out);
      }
    }
  }
}

void CVariableZOPCategoryList::CommitElement(const PositionPath& position) {
  // The tree is walked in place; only its tentative keys are taken, and they are rare.
  const std::size_t root = elements_.Find(position.indices);
  if (root == ElementStore::npos)
    return;
  std::vector<PositionPath> tentative;
  CollectTentativeKeys(root, root + 1, tentative);
  if (tentative.empty())
    return;
  // Only the keys matter to ClearMarks, so the records stay empty.
  ElementTree tree;
  for (const PositionPath& key : tentative)
    tree.emplace(key, ElementRecord());
  for (CVariableZOPCategoryList* list : ClearMarks(tree))
    list->TrimAppendLog();
}

std::int32_t CVariableZOPCategoryList::OpenAttempt() {
  // The serial starts at kBaseAttempt, so the first attempt gets 2. After the largest value it
  // returns to 2, which keeps 1 for appends outside any attempt.
  attemptSerial_ = attemptSerial_ == std::numeric_limits<std::int32_t>::max() ? kBaseAttempt + 1 : attemptSerial_ + 1;
  attempts_.push_back({attemptSerial_, appendLog_.size()});
  return attemptSerial_;
}

void CVariableZOPCategoryList::AcceptAttempt() {
  // Read before the pop, which would make this the start of the enclosing attempt.
  std::size_t start = CurrentLogStart();
  if (!attempts_.empty())
    attempts_.pop_back();
  // Popping alone merges the segments: with starts 2 and 5 and eight entries, the enclosing
  // attempt now covers entries 2 to 7. The marks keep the inner number, which is still nonzero.
  if (!attempts_.empty())
    return; // the enclosing attempt answers for them now
  // Taken out of the log first, because CommitElement trims this same log and would change it
  // during the loop.
  std::vector<PositionIndices> accepted(std::make_move_iterator(appendLog_.begin() + start),
                                                  std::make_move_iterator(appendLog_.end()));
  appendLog_.resize(start);
  for (const PositionIndices& indices : accepted)
    if (IsLiveTentative(indices))
      CommitElement(PositionPath{indices});
}

void CVariableZOPCategoryList::RemoveTentativeElements() {
  std::size_t start = CurrentLogStart();
  // Works from the newest entry back. Entries whose row is gone or already permanent are dropped
  // without erasing anything.
  while (appendLog_.size() > start) {
    PositionIndices indices = std::move(appendLog_.back());
    appendLog_.pop_back();
    const std::size_t at = elements_.Find(indices);
    if (at == ElementStore::npos || elements_.Mark(at) == 0)
      continue;
    EraseTrees(at, at + 1);
  }
  if (!attempts_.empty())
    attempts_.pop_back();
  parsedElementCount_ = 0;
}

bool CVariableZOPCategoryList::AssignFromTypedArray(const CVariableZOPCategoryList& source, bool strip) {
  // The source has to be another list, since this one is emptied before source is read.
  EmptyList(PositionPath());
  const ElementStore& from = source.elements_;
  ElementRecord record;
  for (std::size_t at = 0; at < from.size(); ++at) {
    record.clear();
    const StoredRecord sourceRecord = from.Record(at);
    for (std::size_t m = 0; m < sourceRecord.size(); ++m) {
      const CVariable* sourceVariable = sourceRecord.Members()[m].variable;
      if (!sourceVariable)
        continue;
      // The search does not stop at the first match: every member with the source member's name is
      // given the text.
      for (const auto& [index, member] : members_) {
        if (!member.variable || member.variable->GetName() != sourceVariable->GetName())
          continue;
        // Declared per match because the text may be moved into the record.
        std::u16string text;
        sourceRecord.TextAt(m).AssignTo(text);
        record.Insert(*member.variable, strip ? StripEnclosingCharacters(text) : std::move(text));
      }
    }
    // Elements keep the source's indices, gaps included. One without any matching member is still
    // stored, with an empty record.
    StoreElement(from.Path(at), record, false);
  }
  return true;
}

} // namespace zop
