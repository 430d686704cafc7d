// Reordering a list: sort keys, the stable merge sort, and Sort, Unify and Reverse,
// which move every element with everything nested below it.
#include "variables/ListReorder.h"

#include "foundation/Text16.h"
#include "variables/ListVariable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zop {
namespace {

std::int32_t ClampToInt32(long value) {
  return static_cast<std::int32_t>(std::clamp<long>(value, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max()));
}

// A double beyond the float range becomes an infinity rather than undefined.
float NarrowToFloat(double value) {
  if (std::isnan(value))
    return std::numeric_limits<float>::quiet_NaN();
  if (value > std::numeric_limits<float>::max())
    return std::numeric_limits<float>::infinity();
  if (value < std::numeric_limits<float>::lowest())
    return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

} // namespace

std::optional<ListSortMode> SortModeForKind(VariableKind kind) {
  switch (kind) {
  case VariableKind::Integer:
  case VariableKind::ConstantInteger:
    return ListSortMode::Integer;
  case VariableKind::Float:
  case VariableKind::ConstantFloat:
    return ListSortMode::Float;
  case VariableKind::Stream:
  case VariableKind::String:
  case VariableKind::Identifier:
  case VariableKind::ConstantString:
  case VariableKind::Sequence:
  case VariableKind::AddOn:
  case VariableKind::Nested:
  case VariableKind::Choice:
  case VariableKind::Permutation:
  case VariableKind::Distance:
  case VariableKind::CategoryStream:
  case VariableKind::Option:
  case VariableKind::Line:
    return ListSortMode::Text;
  case VariableKind::Bool:
  case VariableKind::ConstantBool:
    return ListSortMode::Bool;
  default:
    return std::nullopt;
  }
}

SortRecord MakeSortRecord(std::size_t rank, std::u16string_view text, ListSortMode mode) {
  SortRecord record;
  record.rank = rank;
  switch (mode) {
  case ListSortMode::Integer:
    record.integerKey = ClampToInt32(ParseCLong(text));
    break;
  case ListSortMode::Float:
    record.floatKey = NarrowToFloat(ParseCDouble(text));
    break;
  case ListSortMode::Text:
  case ListSortMode::Bool:
    record.textKey.assign(text);
    break;
  }
  return record;
}

bool SortKeyOrder::Less(const SortRecord& a, const SortRecord& b) const {
  switch (mode_) {
  case ListSortMode::Integer:
    return a.integerKey < b.integerKey;
  case ListSortMode::Float:
    return a.floatKey < b.floatKey;
  case ListSortMode::Text:
  case ListSortMode::Bool:
    // char16_t is unsigned: this is the unit order, a proper prefix first.
    return a.textKey < b.textKey;
  }
  return false;
}

bool SortKeyOrder::Equal(const SortRecord& a, const SortRecord& b) const {
  switch (mode_) {
  case ListSortMode::Integer:
    return a.integerKey == b.integerKey;
  case ListSortMode::Float:
    return a.floatKey == b.floatKey;
  case ListSortMode::Text:
  case ListSortMode::Bool:
    return a.textKey == b.textKey;
  }
  return false;
}

bool SortKeyOrder::IsUnordered(const SortRecord& a) const {
  switch (mode_) {
  case ListSortMode::Integer:
  case ListSortMode::Text:
  case ListSortMode::Bool:
    return false;
  case ListSortMode::Float:
    return std::isnan(a.floatKey);
  }
  return true;
}

void StableMergeSort(std::vector<SortRecord>& records, const SortKeyOrder& order) {
  const std::size_t n = records.size();
  std::vector<SortRecord> buffer(n);
  std::vector<SortRecord>* from = &records;
  std::vector<SortRecord>* to = &buffer;
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t left = 0; left < n; left += 2 * width) {
      const std::size_t mid = std::min(left + width, n);
      const std::size_t end = std::min(left + 2 * width, n);
      std::size_t a = left;
      std::size_t b = mid;
      std::size_t out = left;
      while (a < mid && b < end) {
        // The right one goes first only when strictly less: ties keep the left run's.
        if (order.Less((*from)[b], (*from)[a]))
          (*to)[out++] = std::move((*from)[b++]);
        else
          (*to)[out++] = std::move((*from)[a++]);
      }
      while (a < mid)
        (*to)[out++] = std::move((*from)[a++]);
      while (b < end)
        (*to)[out++] = std::move((*from)[b++]);
    }
    std::swap(from, to);
  }
  if (from != &records)
    records = std::move(*from);
}

std::vector<std::size_t> StableOrder(std::vector<SortRecord> records, const SortKeyOrder& order) {
  std::vector<std::size_t> ranks;
  ranks.reserve(records.size());
  if (order.Mode() == ListSortMode::Integer) {
    struct KeyRank {
      std::int32_t key;
      std::uint32_t place; // in records
    };
    std::vector<KeyRank> keys;
    keys.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
      keys.push_back({records[i].integerKey, static_cast<std::uint32_t>(i)});
    std::stable_sort(keys.begin(), keys.end(), [](const KeyRank& a, const KeyRank& b) { return a.key < b.key; });
    for (const KeyRank& key : keys)
      ranks.push_back(records[key.place].rank);
    return ranks;
  }
  StableMergeSort(records, order);
  for (const SortRecord& record : records)
    ranks.push_back(record.rank);
  return ranks;
}

std::vector<std::size_t> FirstOfEqualKeys(std::vector<SortRecord> records, const SortKeyOrder& order) {
  std::vector<std::size_t> kept;
  // Unordered keys equal nothing; left out of the sort, the others are totally ordered,
  // so equal keys end up side by side.
  std::vector<SortRecord> ordered;
  ordered.reserve(records.size());
  for (SortRecord& record : records) {
    if (order.IsUnordered(record))
      kept.push_back(record.rank);
    else
      ordered.push_back(std::move(record));
  }
  StableMergeSort(ordered, order);
  for (std::size_t i = 0; i < ordered.size(); ++i)
    if (i == 0 || !order.Equal(ordered[i - 1], ordered[i]))
      kept.push_back(ordered[i].rank); // stable: the lowest rank of its run
  std::sort(kept.begin(), kept.end());
  return kept;
}

std::pair<std::size_t, std::size_t> CVariableZOPCategoryList::ScopeRange(const PositionPath& parent) const {
  if (!GetEnclosingList())
    return {0, elements_.size()};
  // A parent that is not one outer element names no scope: the elements of several
  // outer elements are never mixed.
  if (elements_.Depth() != parent.indices.size() + 1)
    return {0, 0};
  return {FirstUnder(parent.indices), EndUnder(parent.indices)};
}

std::vector<SortRecord> CVariableZOPCategoryList::BuildSortRecords(std::size_t first, std::size_t last,
                                                                   const CVariable* keyMember,
                                                                   ListSortMode mode) const {
  std::vector<SortRecord> records;
  records.reserve(last - first);
  std::u16string widened;
  for (std::size_t at = first; at < last; ++at) {
    // An element without an entry for the key member sorts with the empty text.
    std::optional<StoredText> text;
    if (keyMember)
      text = elements_.Record(at).FindText(*keyMember);
    records.push_back(MakeSortRecord(at - first, text ? text->View(widened) : std::u16string_view(), mode));
  }
  return records;
}

bool CVariableZOPCategoryList::ReorderRows(std::size_t first, std::size_t last, const std::vector<Move>& moves) {
  if (GetEnclosingList() || elements_.Depth() != 1 || moves.size() != last - first)
    return false;
  for (std::size_t at = first; at < last; ++at) {
    if (elements_.Mark(at) != 0)
      return false;
    for (const StoredMember& member : elements_.Record(at).Members())
      if (AsCategoryList(member.variable))
        return false;
  }
  std::vector<std::size_t> from;
  std::vector<std::int32_t> index;
  from.reserve(moves.size());
  index.reserve(moves.size());
  for (const Move& move : moves) {
    from.push_back(move.from);
    index.push_back(move.index);
  }
  elements_.Reorder(first, from, index);
  return true;
}

void CVariableZOPCategoryList::MoveTrees(std::size_t first, std::size_t last, const std::vector<Move>& moves,
                                         std::size_t staying) {
  // A list of one level with nothing nested and nothing tentative moves its rows only.
  if (staying == ElementStore::npos && ReorderRows(first, last, moves))
    return;
  std::vector<ElementTree> trees(moves.size());
  for (std::size_t m = 0; m < moves.size(); ++m)
    GetElementTree(elements_.Path(first + moves[m].from), &trees[m]);
  const PositionPath parent = ParentPosition(elements_.Path(first));
  // The trees of the scope go, but for the one that stays; the upper part first, so
  // that the lower rows keep their places.
  if (staying < last - first) {
    EraseTrees(first + staying + 1, last);
    EraseTrees(first, first + staying);
  } else {
    EraseTrees(first, last);
  }
  for (std::size_t m = 0; m < moves.size(); ++m)
    InsertTree(trees[m], parent, moves[m].index);
}

void CVariableZOPCategoryList::InsertTree(const ElementTree& tree, const PositionPath& parent, std::int32_t index) {
  // The levels below the element are shifted so that each starts at 0 over the whole
  // tree, its gaps kept.
  std::vector<std::int32_t> lowest;
  for (const auto& [key, record] : tree) {
    if (key.indices.size() > lowest.size())
      lowest.resize(key.indices.size(), std::numeric_limits<std::int32_t>::max());
    for (std::size_t level = 0; level < key.indices.size(); ++level)
      lowest[level] = std::min(lowest[level], key.indices[level]);
  }
  const std::size_t own = parent.indices.size();
  PositionPath moved;
  for (const auto& [key, record] : tree) {
    moved.indices = key.indices;
    for (std::size_t level = 0; level < own; ++level)
      moved.indices[level] = parent.indices[level];
    moved.indices[own] = index;
    for (std::size_t level = own + 1; level < key.indices.size(); ++level)
      moved.indices[level] = key.indices[level] - lowest[level];
    moved.list = key.list;
    moved.tentative = key.tentative;
    if (key.list)
      key.list->StoreElement(moved, record, false);
  }
}

void CVariableZOPCategoryList::Sort(const PositionPath& parent, const CVariable* keyMember, ListSortMode mode) {
  const auto [first, last] = ScopeRange(parent);
  if (first >= last)
    return;
  const std::vector<std::size_t> ranks = StableOrder(BuildSortRecords(first, last, keyMember, mode), SortKeyOrder(mode));
  std::vector<Move> moves;
  moves.reserve(ranks.size());
  for (std::size_t i = 0; i < ranks.size(); ++i)
    moves.push_back({ranks[i], static_cast<std::int32_t>(i)});
  MoveTrees(first, last, moves);
}

void CVariableZOPCategoryList::Unify(const PositionPath& parent, const CVariable* keyMember, ListSortMode mode) {
  const auto [first, last] = ScopeRange(parent);
  if (first >= last)
    return;
  const std::vector<std::size_t> kept =
      FirstOfEqualKeys(BuildSortRecords(first, last, keyMember, mode), SortKeyOrder(mode));
  std::vector<Move> moves;
  moves.reserve(kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i)
    moves.push_back({kept[i], static_cast<std::int32_t>(i)});
  MoveTrees(first, last, moves);
}

bool CVariableZOPCategoryList::Reverse(const PositionPath& parent) {
  const auto [first, last] = ScopeRange(parent);
  const std::size_t n = last - first;
  if (n < 2)
    return true;
  // The contents swap between the positions, which keep their indices; the middle one
  // of an odd count stays as it is.
  std::vector<Move> moves;
  moves.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    if (2 * i + 1 != n)
      moves.push_back({n - 1 - i, elements_.Key(first + i).back()});
  MoveTrees(first, last, moves, n % 2 == 1 ? n / 2 : ElementStore::npos);
  return true;
}

} // namespace zop
