// Sorting, unifying and reversing the elements of a list: the sort keys, their order
// and the stable merge sort. The operations themselves are members of
// CVariableZOPCategoryList.
#pragma once

#include "variables/VariableKind.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zop {

// How the key texts compare. Any other value compares nothing: no key is less than or
// equal to another.
enum class ListSortMode : std::int32_t { Integer = 0, Float = 1, Text = 2, Bool = 3 };

// The mode for a key member of kind; none for a kind that cannot be sorted by.
std::optional<ListSortMode> SortModeForKind(VariableKind kind);

// One element of the scope, prepared for comparison. rank is its place in the scope.
struct SortRecord {
  std::size_t rank = 0;
  std::int32_t integerKey = 0;
  float floatKey = 0;
  std::u16string textKey;
};

// Reads the key of mode from text: integers as strtol does (clamped to 32 bits),
// floats as strtod does (narrowed to float), texts as they are.
SortRecord MakeSortRecord(std::size_t rank, std::u16string_view text, ListSortMode mode);

// The order of one mode. Less is strictly less; Equal holds for equal keys. A float
// that is not a number is neither less than nor equal to anything, itself included.
// Texts compare as unsigned UTF-16 units, a proper prefix first.
class SortKeyOrder {
public:
  explicit SortKeyOrder(ListSortMode mode) : mode_(mode) {}
  bool Less(const SortRecord& a, const SortRecord& b) const;
  bool Equal(const SortRecord& a, const SortRecord& b) const;
  bool IsUnordered(const SortRecord& a) const;
  ListSortMode Mode() const { return mode_; }

private:
  ListSortMode mode_;
};

// Sorts records ascending, stably: on a tie the left run wins. Needs no strict weak
// order, so unordered keys never break it. O(n log n).
void StableMergeSort(std::vector<SortRecord>& records, const SortKeyOrder& order);

// The ranks of records in ascending order, stably, as StableMergeSort orders them. Integer
// keys, a total order, are sorted as pairs of key and rank: eight bytes apiece, so that
// the sort of many elements stays in the cache. O(n log n).
std::vector<std::size_t> StableOrder(std::vector<SortRecord> records, const SortKeyOrder& order);

// The ranks to keep when equal keys keep only their first element, ascending. Unordered
// keys are always kept. O(n log n).
std::vector<std::size_t> FirstOfEqualKeys(std::vector<SortRecord> records, const SortKeyOrder& order);

} // namespace zop
