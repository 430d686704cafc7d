// Reverse, Sort and Unify of a list: keys, stability, scopes and the nested elements
// that travel with their outer element.
#include "foundation/Text16.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListReorder.h"
#include "variables/PinnedRecord.h"

#include "ListTestSupport.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

namespace zop::test {
namespace {

using Texts = std::vector<std::u16string>;
using Ranks = std::vector<std::size_t>;

// Fixture data for the reorder tests. Every item carries its original rank in its SUB element, so
// comparing rows shows both where an item ended up and whether its nested element came with it,
// even when names repeat.
struct Reorder : NestedList {
  // One item per name, each with one SUB element that holds the item's rank as text.
  void Fill(const Texts& names) {
    // The SUB element is appended before its item, under the index the item takes next. The last
    // SUB index runs on across items: two names give [0,0] and [1,1], not [1,0]. Tests that expect
    // [i,0] therefore depend on the reorder having renumbered the nested level.
    for (std::size_t i = 0; i < names.size(); ++i) {
      AppendSub(ToTag(i));
      AppendItem(names[i]);
    }
  }
  // One character per rank, so only ranks 0 to 9 come out as digits: rank 3 gives "3". Larger
  // fills would need another tag.
  static std::u16string ToTag(std::size_t rank) { return std::u16string(1, static_cast<char16_t>(u'0' + rank)); }

  // Stores an element at indices of list with member's text (none: the empty record).
  void Put(CVariableZOPCategoryList& list, Indices indices, CVariable* member, const std::u16string& text) {
    // The text slot is written without a check, so a member that is passed must have an entry in
    // the list's empty record.
    ElementRecord record;
    list.MakeEmptyRecord(record);
    if (member)
      *record.FindText(*member) = text;
    list.SetElement(At(std::move(indices)), record);
  }

  // Per item in order: its name, ':', the values of its SUB elements.
  Texts Rows() const {
    // For each item the whole SUB list is scanned and the elements under that item's key are kept,
    // in SUB key order. An item x with SUB values 0 and 9 gives "x:09". Each item must have a name
    // entry, because the text is dereferenced unchecked.
    Texts rows;
    for (const auto& [key, record] : items.GetElements()) {
      std::u16string row = *record.FindText(name) + u":";
      for (const auto& [subKey, subRecord] : sub.GetElements())
        if (IsUnderPosition(subKey, key))
          row += *subRecord.FindText(value);
      rows.push_back(row);
    }
    return rows;
  }
  // The rows Fill(names) gives when the items end up in the order of ranks.
  static Texts RowsOf(const Texts& names, const Ranks& ranks) {
    // Loops over ranks rather than names, so a shorter list of ranks describes a list after Unify.
    // Names a, b with ranks {1, 0} give "b:1", "a:0".
    Texts rows;
    for (std::size_t rank : ranks)
      rows.push_back(names[rank] + u":" + ToTag(rank));
    return rows;
  }
  // Keys 0 to n-1, each with one SUB element at [i, 0].
  void ExpectRenumbered(std::size_t n) {
    // Holds only if every remaining item has exactly one SUB element. Right after Fill it would
    // fail for two or more items, since their SUB indices do not restart at 0.
    std::vector<Indices> own, nested;
    for (std::size_t i = 0; i < n; ++i) {
      own.push_back({static_cast<std::int32_t>(i)});
      nested.push_back({static_cast<std::int32_t>(i), 0});
    }
    EXPECT_EQ(Keys(items), own);
    EXPECT_EQ(Keys(sub), nested);
  }
};

class ListReorderTest : public ::testing::Test, public Reorder {};

// One row of a table test: names go to Fill, and expected lists the ranks of the items that should
// remain, in their final order.
struct KeyCase {
  const char* label;
  ListSortMode mode;
  Texts names;
  Ranks expected;
};

TEST_F(ListReorderTest, SortOrdersByTheModeStablyAndRenumbers) {
  // In the second case both out-of-range numbers clamp to the limits, so rank 1 ties with rank 3
  // and rank 2 with rank 5, and "12abc" ties with "12"; each tie keeps its rank order. In the
  // unsigned case U+FF21 must come last; as a signed 16-bit value it would be negative and come
  // first.
  const KeyCase cases[] = {
      {"integers read as strtol does", ListSortMode::Integer, {u"10", u"9", u"abc", u" 7"}, {2, 3, 1, 0}},
      {"trailing text, clamped overflow, stable ties",
       ListSortMode::Integer,
       {u"12abc", u"99999999999", u"-99999999999", u"2147483647", u"12", u"-2147483648"},
       {2, 5, 0, 4, 1, 3}},
      {"floats", ListSortMode::Float, {u"2.5", u"-1e3", u"1e-3", u" +.5x"}, {1, 2, 3, 0}},
      {"float beyond the float range", ListSortMode::Float, {u"1e300", u"3e38", u"-1e300"}, {2, 1, 0}},
      {"texts as unsigned units", ListSortMode::Text, {u"b", u"B", u"a", u"\uff21", u"\u00e9"}, {1, 2, 0, 4, 3}},
      {"a proper prefix first", ListSortMode::Text, {u"ab", u"a", u"", u"b"}, {2, 1, 0, 3}},
      {"bools stable", ListSortMode::Bool, {u"TRUE", u"FALSE", u"TRUE", u"FALSE"}, {1, 3, 0, 2}},
      {"all keys equal", ListSortMode::Integer, {u"4", u"04", u"+4"}, {0, 1, 2}},
      {"no mode compares nothing", static_cast<ListSortMode>(7), {u"c", u"a", u"b"}, {0, 1, 2}},
      {"one element", ListSortMode::Text, {u"x"}, {0}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new set of lists per case, because Fill appends and the fixture's own lists would carry
    // items over from the case before.
    Reorder fresh;
    fresh.Fill(c.names);
    fresh.items.Sort(PositionPath(), &fresh.name, c.mode);
    EXPECT_EQ(fresh.Rows(), RowsOf(c.names, c.expected));
    // Checked for cases that move nothing too: even with an unknown mode or equal keys, Sort still
    // turns the SUB keys [1,1], [2,2] into [1,0], [2,0].
    fresh.ExpectRenumbered(c.names.size());
  }
}

// A comparison with NaN is false both ways, so these keys have no single sorted order. The test
// therefore pins down the keys and the set of names, but not who stands where.
TEST_F(ListReorderTest, SortWithNotANumberKeepsEveryElement) {
  const Texts names = {u"2.5", u"nan", u"1e3", u"-1", u"NAN", u"0"};
  Fill(names);
  items.Sort(PositionPath(), &name, ListSortMode::Float);
  ExpectRenumbered(names.size());
  // Nothing is lost or doubled; the order around an unordered key is the merge's.
  Texts sorted;
  for (const auto& [key, record] : items.GetElements())
    sorted.push_back(*record.FindText(name));
  // Both sides are sorted as plain texts, which removes the order from the comparison but still
  // counts repeats.
  std::sort(sorted.begin(), sorted.end());
  Texts expected = names;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(sorted, expected);
}

TEST_F(ListReorderTest, UnifyKeepsTheFirstOfEqualKeysInPlaceOrder) {
  // Equal keys need not be neighbours: in 3, 1, 3, 2, 1 the items of ranks 2 and 4 go, leaving {0,
  // 1, 3}. Equality is that of the values read, so "07x" equals "7" and "1.0" equals "1", while
  // each "nan" stays.
  const KeyCase cases[] = {
      {"integers", ListSortMode::Integer, {u"3", u"1", u"3", u"2", u"1"}, {0, 1, 3}},
      {"integers equal after reading", ListSortMode::Integer, {u"7", u"07x", u"99999999999", u"2147483647"}, {0, 2}},
      {"not a number equals nothing",
       ListSortMode::Float,
       {u"nan", u"1", u"nan", u"1.0", u"2", u"nan"},
       {0, 1, 2, 4, 5}},
      {"texts", ListSortMode::Text, {u"a", u"b", u"a", u"A", u"b"}, {0, 1, 3}},
      {"all equal", ListSortMode::Bool, {u"TRUE", u"TRUE", u"TRUE"}, {0}},
      {"no mode keeps all", static_cast<ListSortMode>(-1), {u"a", u"a"}, {0, 1}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.label);
    Reorder fresh;
    fresh.Fill(c.names);
    fresh.items.Unify(PositionPath(), &fresh.name, c.mode);
    // The dropped items take their SUB elements along.
    EXPECT_EQ(fresh.Rows(), RowsOf(c.names, c.expected));
    // The count is that of the survivors; their keys close up to 0, 1, 2 and so on, with no holes
    // where duplicates were.
    fresh.ExpectRenumbered(c.expected.size());
  }
}

TEST_F(ListReorderTest, AnElementWithoutTheKeyEntrySortsWithTheEmptyText) {
  CVariableZOPString other(u"OTHER");
  other.SetEntryIndex(9);
  Put(items, {0}, &name, u"5");
  ElementRecord bare;
  bare.Insert(other, u"x");
  items.SetElement(At({1}), bare);
  Put(items, {2}, &name, u"-1");
  // The missing key reads as the empty text, which counts as 0 here, so the bare element lands
  // between -1 and 5.
  items.Sort(PositionPath(), &name, ListSortMode::Integer);
  EXPECT_EQ(NestedList::TextAt(items, {0}, name), u"-1");
  EXPECT_EQ(NestedList::TextAt(items, {1}, name), u"<none>");
  EXPECT_EQ(NestedList::TextAt(items, {2}, name), u"5");
  // As a text the empty key is a prefix of every other, so the bare element now moves to the
  // front.
  items.Sort(PositionPath(), &name, ListSortMode::Text);
  EXPECT_EQ(NestedList::TextAt(items, {0}, name), u"<none>");
  // Now the roles swap: only the bare element has the OTHER entry. The other two both count as
  // empty, so the later one is dropped and keys 0 and 1 remain.
  items.Unify(PositionPath(), &other, ListSortMode::Text);
  EXPECT_EQ(Keys(items), (std::vector<Indices>{{0}, {1}})) << "two without the entry count as equal";
}

TEST_F(ListReorderTest, ReverseExchangesContentsAndKeepsThePositions) {
  struct Case {
    std::size_t count;
    std::vector<Indices> removed;
  };
  // The counts cover empty, single, even and odd lists; the last case leaves the keys 0, 2 and 5,
  // so contents must be exchanged across gaps.
  const Case cases[] = {{0, {}}, {1, {}}, {2, {}}, {5, {}}, {6, {{1}, {3}, {4}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Reorder fresh;
    Texts names;
    for (std::size_t i = 0; i < c.count; ++i)
      names.push_back(u"n" + ToTag(i));
    fresh.Fill(names);
    for (const Indices& indices : c.removed)
      RemoveTree(fresh.items, At(indices));
    // Taken after the removals, so the gaps are part of what Reverse has to preserve.
    const std::vector<Indices> keys = Keys(fresh.items);
    Texts before = fresh.Rows();
    // Position 7 matches no item, yet the whole list is reversed: for the top-level list the given
    // parent does not narrow the scope. The call also returns true for an empty list.
    EXPECT_TRUE(fresh.items.Reverse(At({7})));
    EXPECT_EQ(Keys(fresh.items), keys);
    EXPECT_EQ(fresh.Rows(), Texts(before.rbegin(), before.rend()));
    // A second Reverse must undo the first, nested values included.
    EXPECT_TRUE(fresh.items.Reverse(PositionPath()));
    EXPECT_EQ(fresh.Rows(), before);
  }
}

TEST_F(ListReorderTest, GapsAfterRemovalsAreClosedBySortOnly) {
  Fill({u"e", u"x", u"c", u"x", u"x", u"a"});
  // Leaves e at 0, c at 2 and a at 5.
  for (Indices indices : {Indices{1}, Indices{3}, Indices{4}})
    RemoveTree(items, At(indices));
  items.Reverse(PositionPath());
  EXPECT_EQ(Keys(items), (std::vector<Indices>{{0}, {2}, {5}}));
  EXPECT_EQ(Rows(), (Texts{u"a:5", u"c:2", u"e:0"}));
  // The names are already in order after the Reverse, so the only effect of this Sort is to turn
  // keys 0, 2, 5 into 0, 1, 2.
  items.Sort(PositionPath(), &name, ListSortMode::Text);
  EXPECT_EQ(Rows(), (Texts{u"a:5", u"c:2", u"e:0"}));
  ExpectRenumbered(3);
}

TEST_F(ListReorderTest, NestedElementsTravelWithTheirGapsKept) {
  Put(items, {0}, &name, u"b");
  Put(items, {3}, &name, u"a");
  Put(sub, {0, 4}, &value, u"b0");
  Put(sub, {3, 7}, &value, u"a7");
  Put(sub, {3, 9}, &value, u"a9");
  // Item a moves from 3 to 0 and b from 0 to 1. Under each, the first SUB index becomes 0 and the
  // distances stay: 7 and 9 become 0 and 2, and b's 4 becomes 0.
  items.Sort(PositionPath(), &name, ListSortMode::Text);
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{0, 0}, {0, 2}, {1, 0}}));
  EXPECT_EQ(NestedList::TextAt(sub, {0, 2}, value), u"a9");
  EXPECT_EQ(NestedList::TextAt(sub, {1, 0}, value), u"b0");

  // Reverse renumbers the levels below a moved element as well.
  items.Reverse(PositionPath());
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{0, 0}, {1, 0}, {1, 2}}));
  EXPECT_EQ(NestedList::TextAt(sub, {1, 2}, value), u"a9");
}

TEST_F(ListReorderTest, TwoNestedListsMoveTogetherAndAppendsMissExistingKeys) {
  CVariableZOPCategoryList second(u"SECOND");
  second.SetEntryIndex(4);
  // The nesting is set up from both sides: the list learns its enclosing list here, and the outer
  // list gets it as a member below.
  second.SetEnclosingList(&items);
  second.GetMembers().Insert(value, u"");
  items.GetMembers().Insert(second, u"SECOND");
  Put(items, {1}, &name, u"z");
  Put(items, {3}, &name, u"a");
  for (Indices indices : {Indices{1, 5}, Indices{3, 0}, Indices{3, 1}}) {
    Put(sub, indices, &value, u"s");
    Put(second, indices, &value, u"t");
  }
  // Item a goes from 3 to 0 and z from 1 to 1, its place among two items; z's only child goes from
  // index 5 to 0 in both nested lists.
  items.Sort(PositionPath(), &name, ListSortMode::Text);
  for (CVariableZOPCategoryList* list : {&sub, &second})
    EXPECT_EQ(Keys(*list), (std::vector<Indices>{{0, 0}, {0, 1}, {1, 0}}));

  // An append under an outer element goes past every index in use.
  PositionPath append = sub.MakeAppendPosition(At({0}));
  EXPECT_EQ(append.indices, (Indices{0, 2}));
  Put(sub, append.indices, &value, u"new");
  EXPECT_EQ(sub.GetElements().size(), 4u);

  // No item has index 5, but emptying the top-level list ignores that and takes the elements of
  // both nested lists along.
  items.EmptyList(At({5}));
  EXPECT_TRUE(sub.GetElements().empty());
  EXPECT_TRUE(second.GetElements().empty());
}

TEST_F(ListReorderTest, ANestedScopeMovesOnlyTheElementsUnderItsParent) {
  Fill({u"x", u"y"});
  // SUB now holds [0,0] and [1,1]; give each outer element three more.
  for (const auto& [indices, text] : std::vector<std::pair<Indices, std::u16string>>{
           {{0, 4}, u"9"}, {{0, 5}, u"9"}, {{1, 6}, u"9"}, {{1, 7}, u"1"}})
    Put(sub, indices, &value, text);
  // Under item 1 the values 1, 9, 1 at indices 1, 6, 7 become 1, 1, 9 at 0, 1, 2. Item 0's
  // children keep their indices 0, 4, 5, gap included.
  sub.Sort(At({1}), &value, ListSortMode::Integer);
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{0, 0}, {0, 4}, {0, 5}, {1, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(NestedList::TextAt(sub, {0, 4}, value), u"9");
  EXPECT_EQ(NestedList::TextAt(sub, {1, 0}, value), u"1");
  EXPECT_EQ(NestedList::TextAt(sub, {1, 1}, value), u"1");
  EXPECT_EQ(NestedList::TextAt(sub, {1, 2}, value), u"9");

  // A parent that is not one outer element moves nothing.
  for (const PositionPath& parent : {PositionPath(), At({0, 4})}) {
    sub.Sort(parent, &value, ListSortMode::Integer);
    sub.Reverse(parent);
  }
  EXPECT_EQ(NestedList::TextAt(sub, {0, 4}, value), u"9");
  EXPECT_EQ(NestedList::TextAt(sub, {1, 0}, value), u"1");

  // Item 0's values 0, 9, 9 shrink to 0, 9 and the gap closes; item 1 still holds two equal
  // values, being out of scope.
  sub.Unify(At({0}), &value, ListSortMode::Integer);
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}}));
  // Only x's digits swap, from 09 to 90.
  sub.Reverse(At({0}));
  EXPECT_EQ(Rows(), (Texts{u"x:90", u"y:119"}));
}

TEST_F(ListReorderTest, ALoopKeepsItsPositionAndRecordAcrossAReorder) {
  Fill({u"c", u"b", u"a"});
  PositionPath position;
  PinnedRecord current;
  // False means that an element was found, true that the end was reached. After both calls the
  // loop stands on b at index 1.
  ASSERT_FALSE(items.GetFirstElement(position, current));
  ASSERT_FALSE(items.GetNextElement(position, current));
  items.Sort(PositionPath(), &name, ListSortMode::Text);
  items.Unify(PositionPath(), &name, ListSortMode::Text);
  // Sort gives a, b, c, Unify drops nothing, and Reverse gives c, b, a, so the element after index
  // 1 is a again.
  items.Reverse(PositionPath());
  EXPECT_EQ(position.indices, (Indices{1}));
  EXPECT_EQ(std::u16string(current.Text(name).value_or(u"?")), u"b");
  ASSERT_FALSE(items.GetNextElement(position, current));
  EXPECT_EQ(std::u16string(current.Text(name).value_or(u"?")), u"a") << "the walk goes on after its position";
}

} // namespace
// A list of one level without nested lists moves its rows only; it ends where the tree
// moves end: the same keys, texts and marks, gaps closed by sort and unify, kept by
// reverse; a tentative element or a nested member takes the tree moves.
TEST(FlatReorderTest, RowsEndWhereTheTreeMovesEnd) {
  struct Case {
    const char* label;
    // The key variable is a parameter because each list has its own member; the reverse case
    // ignores it.
    std::function<void(CVariableZOPCategoryList&, const CVariable&)> reorder;
  };
  const Case cases[] = {
      {"sort", [](CVariableZOPCategoryList& l, const CVariable& v) { l.Sort(PositionPath(), &v, ListSortMode::Integer); }},
      {"sort by text", [](CVariableZOPCategoryList& l, const CVariable& v) { l.Sort(PositionPath(), &v, ListSortMode::Text); }},
      {"unify", [](CVariableZOPCategoryList& l, const CVariable& v) { l.Unify(PositionPath(), &v, ListSortMode::Integer); }},
      {"reverse", [](CVariableZOPCategoryList& l, const CVariable&) { l.Reverse(PositionPath()); }},
  };
  const std::vector<std::int32_t> keys = {0, 2, 3, 7, 8, 11}; // gaps
  // As integers the two 5s tie, and so do "x" and "0", both reading as 0, so sort has ties to keep
  // stable and unify has elements to drop.
  const Texts values = {u"5", u"-1", u"5", u"12", u"x", u"0"};
  for (const Case& c : cases)
    for (const bool tentative : {false, true}) {
      SCOPED_TRACE(std::string(c.label) + (tentative ? ", tentative" : ""));
      // The flat list, and the same list with a nested member, which takes the tree moves.
      CVariableZOPCategoryList flat(u"FLAT"), treed(u"TREED"), inner(u"INNER");
      CVariableZOPString value(u"VALUE"), other(u"VALUE");
      // Both members get the same name and entry index, so the two lists differ only in the nested
      // member.
      value.SetEntryIndex(1);
      other.SetEntryIndex(1);
      inner.SetEntryIndex(2);
      flat.GetMembers().Insert(value, u"");
      treed.GetMembers().Insert(other, u"");
      treed.GetMembers().Insert(inner, u"INNER");
      inner.SetEnclosingList(&treed);
      for (std::size_t i = 0; i < keys.size(); ++i)
        for (CVariableZOPCategoryList* list : {&flat, &treed}) {
          PositionPath at{{keys[i]}};
          // Only the element at key 3 is marked. It is also the second of the equal 5s, so the
          // mark takes part in both the tie and the removal.
          at.tentative = tentative && i == 2 ? 1 : 0;
          ElementRecord record;
          list->MakeEmptyRecord(record);
          *record.FindText(list == &flat ? static_cast<CVariable&>(value) : other) = values[i];
          list->SetElement(at, record);
        }
      c.reorder(flat, value);
      c.reorder(treed, other);
      // Must stop the test on a mismatch, since the loop below advances a without checking for the
      // flat list's end.
      ASSERT_EQ(flat.GetElements().size(), treed.GetElements().size());
      auto a = flat.GetElements().begin();
      for (const auto& [key, record] : treed.GetElements()) {
        EXPECT_EQ(a->first.indices, key.indices);
        EXPECT_EQ(a->first.tentative, key.tentative);
        EXPECT_EQ(*a->second.FindText(value), *record.FindText(other));
        ++a;
      }
    }
}

// The ranks in order agree with the merge sort for every mode, ties and unordered keys
// included; integers take their own sort.
TEST(StableOrderTest, AgreesWithTheMergeSort) {
  struct Case {
    ListSortMode mode;
    std::vector<std::u16string> keys;
  };
  // Yields 37 distinct values from -18 to 18, each at least 27 times, so a sort that is not stable
  // would show up in the ranks.
  std::vector<std::u16string> manyIntegers;
  for (int i = 0; i < 1000; ++i)
    manyIntegers.push_back(ToText((i * 7919) % 37 - 18));
  // The short integer row adds out-of-range numbers and texts without digits, the float row NaN
  // and the pair -0 and 0, which compare equal; the last row is the empty input.
  const Case cases[] = {
      {ListSortMode::Integer, manyIntegers},
      {ListSortMode::Integer, {u"3", u"-2147483649", u"x", u"3", u"2147483648", u"0", u""}},
      {ListSortMode::Float, {u"1.5", u"nan", u"-0", u"0", u"nan", u"1.5", u"-inf"}},
      {ListSortMode::Text, {u"b", u"a", u"", u"ab", u"a", u"\u00FF"}},
      {ListSortMode::Integer, {}},
  };
  for (const Case& c : cases) {
    std::vector<SortRecord> records;
    for (std::size_t i = 0; i < c.keys.size(); ++i)
      records.push_back(MakeSortRecord(i, c.keys[i], c.mode));
    // The merge sort rearranges its argument, so it works on a copy and StableOrder still gets the
    // records in their original order.
    std::vector<SortRecord> merged = records;
    StableMergeSort(merged, SortKeyOrder(c.mode));
    // StableOrder returns ranks and not records, so the merged records are reduced to their ranks
    // for the comparison.
    std::vector<std::size_t> expected;
    for (const SortRecord& record : merged)
      expected.push_back(record.rank);
    EXPECT_EQ(StableOrder(records, SortKeyOrder(c.mode)), expected) << static_cast<int>(c.mode) << " " << c.keys.size();
  }
}

} // namespace zop::test
