/*
 * Checks how list variables number their elements, look up members and exchange records with
 * running loops. Most tests use a nested pair from the fixture, where the key of a sub element
 * starts with the index of its items element. Sub elements are appended before the items element
 * they belong to, so the order of the append calls decides the parent. Later tests build loops by
 * hand, put them on a stack and follow a record from the loops into the list. The position getters
 * return true when there is no element left, so ASSERT_FALSE there means that one was found.
 */
#include "tests/support/Text.h"
#include "tests/variables/ListTestSupport.h"
#include "tests/variables/VariableTestSupport.h"
#include "variables/ListVariable.h"
#include "variables/PatternSchemaLoop.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace zop {
namespace {

using test::At;
using test::Indices;
using test::Keys;

// Each test gets a new fixture, so both lists start empty and the first append takes index 0 on
// its level.
class ListPositions : public test::NestedListTest {};

// Outer element 0 gets [0,0] and [0,1], outer element 1 then [1,2]: nested indices go
// on over all outer elements, and the outer index is the one the element being built
// will get.
TEST_F(ListPositions, AppendPositionsPerLevel) {
  PositionPath path;
  sub.GetPositionPath(path);
  EXPECT_EQ(path.indices, (Indices{0, 0}));

  // a and b go in while items is still empty, so their outer index is 0, which x then takes. c
  // comes after x and gets outer index 1, the index of y.
  AppendSub(u"a");
  AppendSub(u"b");
  AppendItem(u"x");
  AppendSub(u"c");
  AppendItem(u"y");
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{0, 0}, {0, 1}, {1, 2}}));
  EXPECT_EQ(Keys(items), (std::vector<Indices>{{0}, {1}}));

  // Preset to show which fields the call replaces. Two outer and three nested elements exist by
  // now, hence {2, 3}.
  path.tentative = 5;
  sub.GetPositionPath(path);
  EXPECT_EQ(path.indices, (Indices{2, 3}));
  EXPECT_EQ(path.list, &sub);
  EXPECT_EQ(path.tentative, 5); // left as it was

  AppendItem(u"z");
  // The same path shrinks from two indices to one: the old indices are replaced, not extended.
  items.GetPositionPath(path);
  EXPECT_EQ(path.indices, (Indices{3}));

  // A second list below items counts for itself. The outer index is 3 because x, y and z hold 0 to
  // 2, and its own index starts at 0 whatever sub contains.
  CVariableZOPCategoryList empty(u"E");
  empty.SetEnclosingList(&items);
  empty.GetPositionPath(path);
  EXPECT_EQ(path.indices, (Indices{3, 0}));
}

TEST_F(ListPositions, ChildrenOfOneParent) {
  AppendSub(u"a");
  AppendSub(u"b");
  AppendItem(u"x");
  AppendSub(u"c");
  AppendItem(u"y");
  AppendItem(u"z");

  ElementMap children;
  // Picks the keys that begin with the parent's indices: of [0,0], [0,1] and [1,2] only the last
  // one lies under {1}.
  sub.CollectChildElements(At({1}), children);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children.begin()->first.indices, (Indices{1, 2}));

  // The next index is one past the largest among this parent's children: {0} has 0 and 1 and gives
  // 2, {1} has just 2 and gives 3. Element {2} has no children and {9} does not exist; both give
  // 0.
  struct Case {
    Indices parent;
    std::int32_t next;
  } cases[] = {{{0}, 2}, {{1}, 3}, {{2}, 0}, {{9}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.parent));
    EXPECT_EQ(sub.NextChildIndex(At(c.parent)), c.next);
  }

  // The new position takes the indices and the tentative mark from the parent, adds the next child
  // index 3 and names sub instead of items as its list.
  PositionPath parent{{1}, &items, 4};
  PositionPath append = sub.MakeAppendPosition(parent);
  EXPECT_EQ(append.indices, (Indices{1, 3}));
  EXPECT_EQ(append.list, &sub);
  EXPECT_EQ(append.tentative, 4);

  PositionPath position;
  ElementRecord record;
  ASSERT_FALSE(sub.GetFirstChildElement(At({0}), position, record));
  EXPECT_EQ(position.indices, (Indices{0, 0}));
  ASSERT_FALSE(sub.GetNextChildElement(At({0}), position, record));
  EXPECT_EQ(position.indices, (Indices{0, 1}));
  // At the end the position stays on the last element found.
  EXPECT_TRUE(sub.GetNextChildElement(At({0}), position, record)); // [1,2] is another parent's
  EXPECT_EQ(position.indices, (Indices{0, 1}));
  EXPECT_TRUE(sub.GetFirstChildElement(At({2}), position, record));

  // A top-level list has no children, even of the empty parent.
  items.CollectChildElements(PositionPath(), children);
  // The map still held [1,2] from the call above, so this also shows that old content is dropped.
  EXPECT_TRUE(children.empty());
  EXPECT_EQ(items.MakeAppendPosition(PositionPath()).indices, (Indices{3}));
}

TEST_F(ListPositions, WalkStopsAfterLastElement) {
  // A walk over an empty list must leave the caller's position alone, so it starts from an index
  // that no element has.
  PositionPath position = At({7});
  ElementRecord record;
  EXPECT_TRUE(items.GetFirstElement(position, record));
  EXPECT_EQ(position.indices, (Indices{7}));

  AppendItem(u"x");
  AppendItem(u"y");
  ASSERT_FALSE(items.GetFirstElement(position, record));
  EXPECT_EQ(*record.FindText(name), u"x");
  ASSERT_FALSE(items.GetNextElement(position, record));
  EXPECT_EQ(*record.FindText(name), u"y");
  // y was the last element. The failed step keeps position at {1} instead of moving past it.
  EXPECT_TRUE(items.GetNextElement(position, record));
  EXPECT_EQ(position.indices, (Indices{1}));
}

// After removals an append goes one past the largest index in use: it never lands on
// a kept element, whose record would survive and the new one be lost.
TEST_F(ListPositions, AppendAfterRemovalNeverCollides) {
  // Removing {1} leaves two elements. Their count would give index 2, which c still holds; the
  // largest index plus one gives 3. Removing {2} frees the largest index, so 2 is used again.
  struct Case {
    Indices removed;
    Indices appended;
    std::vector<Indices> keys;
  } cases[] = {
      {{1}, {3}, {{0}, {2}, {3}}},
      {{2}, {2}, {{0}, {1}, {2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.removed));
    // Starts the numbering at 0 again, which the expected keys of each case rely on.
    items.EmptyList(PositionPath());
    AppendItem(u"a");
    AppendItem(u"b");
    AppendItem(u"c");
    test::RemoveTree(items, At(c.removed));
    AppendItem(u"new");
    EXPECT_EQ(Keys(items), c.keys);
    EXPECT_EQ(TextAt(items, c.appended, name), u"new");
    EXPECT_EQ(items.MakeAppendPosition(PositionPath()).indices, (Indices{c.appended[0] + 1}));
  }
  // In a nested list the largest index may sit under another parent.
  AppendSub(u"p");
  // The last case left items with 0 to 2, so p was filed under outer index 3, which q takes now. r
  // then goes under 4, the index of an outer element not appended yet.
  AppendItem(u"q");
  AppendSub(u"r");
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{3, 0}, {4, 1}}));
  // Only [4,1] is left. s belongs to outer index 4 too and gets 2; a plain count would give 1 and
  // hit r.
  test::RemoveTree(sub, At({3, 0}));
  AppendSub(u"s");
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{4, 1}, {4, 2}}));
  EXPECT_EQ(TextAt(sub, {4, 1}, value), u"r");
  EXPECT_EQ(TextAt(sub, {4, 2}, value), u"s");
}

TEST_F(ListPositions, ChangedFlagGoesUpOnlyWhenSet) {
  CVariableZOPCategoryList deep(u"DEEP");
  // Makes a chain of three levels, deep in sub in items, so that the mark has to climb more than
  // one step.
  deep.SetEnclosingList(&sub);
  deep.SetChangedRecursive(true);
  EXPECT_TRUE(deep.IsChanged());
  EXPECT_TRUE(sub.IsChanged());
  EXPECT_TRUE(items.IsChanged());
  // Clearing stops at the list itself, since the outer lists may be marked because of other
  // changes.
  deep.SetChangedRecursive(false);
  EXPECT_FALSE(deep.IsChanged());
  EXPECT_TRUE(sub.IsChanged());
  EXPECT_TRUE(items.IsChanged());
}

TEST_F(ListPositions, MergePendingMembersAndRelease) {
  CVariableZOPString extra(u"EXTRA");
  extra.SetEntryIndex(9);
  // The first member is name, as members are ordered by entry index.
  items.GetMembers().begin()->second.text = u"kept";

  items.MergePendingMembers(); // nothing pending: nothing changes
  EXPECT_EQ(items.GetMembers().size(), 2u);
  EXPECT_EQ(*items.GetMembers().FindText(name), u"kept");

  // One pending member is new and the other is already in the list. Merging matches name with its
  // existing entry, so two members and extra make three.
  items.GetPendingMembers().Insert(extra, u"pending");
  items.GetPendingMembers().Insert(name, u"pending");
  items.MergePendingMembers();
  EXPECT_TRUE(items.GetPendingMembers().empty());
  ASSERT_EQ(items.GetMembers().size(), 3u);
  for (const auto& [index, member] : items.GetMembers())
    EXPECT_EQ(member.text, u"");

  AppendItem(u"x");
  items.GetPendingMembers().Insert(extra, u"");
  // Elements and members go, but a pending member outlives the release.
  items.ReleaseValue();
  EXPECT_TRUE(items.GetElements().empty());
  EXPECT_TRUE(items.GetMembers().empty());
  EXPECT_EQ(items.GetPendingMembers().size(), 1u);
}

TEST(ListVariable, ConstructorsAndValue) {
  CVariableZOPCategoryList byName(u"L");
  CVariableZOPCategoryList typeSide(4);
  // The list is built once by name and once by group number. Apart from that, both must start in
  // the same state: no enclosing list and not changed.
  for (const CVariableZOPCategoryList* list : {&byName, &typeSide}) {
    EXPECT_EQ(list->GetKind(), VariableKind::List);
    EXPECT_EQ(list->GetKindName(), u"LIST");
    EXPECT_EQ(list->GetItemCode(), TypeItemCode::List);
    EXPECT_EQ(list->GetEnclosingList(), nullptr);
    EXPECT_FALSE(list->IsChanged());
  }
  EXPECT_EQ(byName.GetName(), u"L");
  EXPECT_EQ(typeSide.GetGroupNumber(), 4);

  CVariableZOPString text(u"t");
  text.CreateValue();
  text.SetValue(u"abc");
  // A list has a text value of its own besides its elements, and a scalar can be assigned to it.
  EXPECT_TRUE(byName.AssignFrom(text, nullptr));
  EXPECT_EQ(byName.GetValue(), u"abc");
  byName.ClearValue();
  EXPECT_EQ(byName.GetValue(), u"");
}

// Members, looked up by name or (declared kind other than 0 and ZOP:TYPE) first member.
class ListMembers : public test::NestedListTest {};

TEST_F(ListMembers, DeclaredKindDecidesTheLookup) {
  ElementRecord record;
  // Creates an entry for each member of items, so the FindText results below can be dereferenced.
  items.MakeEmptyRecord(record);
  *record.FindText(name) = u"n";
  *record.FindText(sub) = u"s";

  // With Unknown or Type the name decides, and NONE is not found. With List the name is ignored:
  // SUB and NONE both yield n, the text of the first member.
  struct Case {
    VariableKind declared;
    std::u16string asked;
    bool found;
    std::u16string text;
  } cases[] = {
      {VariableKind::Unknown, u"SUB", true, u"s"},
      {VariableKind::Type, u"SUB", true, u"s"},
      {VariableKind::Type, u"NONE", false, u""},
      {VariableKind::List, u"SUB", true, u"n"},
      {VariableKind::List, u"NONE", true, u"n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked + u" " + GetVariableKindName(c.declared));
    items.SetDeclaredKind(c.declared);
    // Holds a leftover so that a failed lookup is seen to replace it as well.
    std::u16string text = u"old";
    EXPECT_EQ(items.GetMemberText(c.asked, record, text), c.found);
    EXPECT_EQ(text, c.text);
  }

  // The first-member rule needs a member in the list. This one has none, so the lookup fails
  // although the record has entries.
  CVariableZOPCategoryList empty(u"E");
  empty.SetDeclaredKind(VariableKind::List);
  std::u16string text;
  EXPECT_FALSE(empty.GetMemberText(u"X", record, text));
}

// Read and write find the same entry, also in a record that another list built with its
// own variables at the same entry indices.
TEST_F(ListMembers, RecordOfAnotherListIsReadAndWritten) {
  CVariableZOPCategoryList other(u"other");
  CVariableZOPString otherName(u"NAME");
  // The shared entry index is the only link between the two variables. items resolves NAME to its
  // own member and reaches the entry made for otherName through that index.
  otherName.SetEntryIndex(name.GetEntryIndex());
  other.GetMembers().Insert(otherName, u"");
  ElementRecord record;
  other.MakeEmptyRecord(record);

  EXPECT_TRUE(items.SetMemberText(record, u"NAME", u"written"));
  std::u16string text;
  EXPECT_TRUE(items.GetMemberText(u"NAME", record, text));
  EXPECT_EQ(text, u"written");

  EXPECT_FALSE(items.SetMemberText(record, u"SUB", u"x")); // absent: no entry added
  EXPECT_EQ(record.size(), 1u);
}

// Lists built from kinds, each list member with its own members (compatible when equal).
class MemberSets {
public:
  // Member i gets entry index i, so lists built from different kinds line up place by place. Kinds
  // {String, List} with nested {2} give a scalar at 0 and a list of two strings at 1. nested needs
  // a count for each List kind, as at() throws when one is missing. The returned reference stays
  // valid when more lists are added, because each list has its own heap object.
  CVariableZOPCategoryList& List(std::vector<VariableKind> kinds, std::vector<int> nested = {}) {
    auto list = std::make_unique<CVariableZOPCategoryList>(u"L");
    std::size_t nestedIndex = 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      std::unique_ptr<CVariable> member;
      if (kinds[i] == VariableKind::List) {
        member = std::make_unique<CVariableZOPCategoryList>(u"N");
        auto& inner = static_cast<CVariableZOPCategoryList&>(*member);
        // nested[k]: number of STRING members of the k-th list member
        for (int k = 0; k < nested.at(nestedIndex); ++k)
          Add(inner, std::make_unique<CVariableZOPString>(u"s"), k);
        ++nestedIndex;
      } else {
        member = std::make_unique<Scalar>(kinds[i]);
      }
      Add(*list, std::move(member), static_cast<std::int32_t>(i));
    }
    lists_.push_back(std::move(list));
    return *lists_.back();
  }

private:
  // Stands for a scalar of whatever kind a case asks for, without needing the class of that kind.
  class Scalar final : public CTextVariable {
  public:
    explicit Scalar(VariableKind kind) : CTextVariable(kind, u"m") {}
  };

  // The entry index is the key of the member, so it has to be set before Insert. The move comes
  // last, as it leaves member null.
  void Add(CVariableZOPCategoryList& list, std::unique_ptr<CVariable> member, std::int32_t entry) {
    member->SetEntryIndex(entry);
    list.GetMembers().Insert(*member, u"");
    variables_.push_back(std::move(member));
  }

  // Declared before lists_ and therefore destroyed after it, so the variables outlive the lists
  // that refer to them.
  std::vector<std::unique_ptr<CVariable>> variables_;
  std::vector<std::unique_ptr<CVariableZOPCategoryList>> lists_;
};

TEST(ListMemberSets, EveryPairIsCompared) {
  using K = VariableKind;
  // With an owner, elementary kinds may differ, such as STRING and INTEGER; without one they may
  // not. Nested lists must fit in turn: two strings against two pass, two against one fail.
  struct Case {
    const char* what;
    std::vector<K> ours, theirs;
    std::vector<int> ourNested, theirNested;
    bool owned, compatible;
  } cases[] = {
      // a compatible pair of nested lists does not end the comparison
      {"list pair then INTEGER vs LIST", {K::List, K::Integer}, {K::List, K::List}, {1}, {1, 1}, true, false},
      {"elementary pair, nested fit", {K::String, K::List}, {K::Integer, K::List}, {2}, {2}, true, true},
      {"elementary pair, nested differ", {K::String, K::List}, {K::Integer, K::List}, {2}, {1}, true, false},
      {"other kinds need an owner", {K::String, K::List}, {K::Integer, K::List}, {2}, {2}, false, false},
      {"category against elementary", {K::Integer}, {K::Sequence}, {}, {}, true, true},
      {"LIST is not taken for a scalar", {K::String}, {K::List}, {}, {0}, true, false},
      {"sizes differ", {K::String}, {K::String, K::String}, {}, {}, true, false},
  };
  // Lives outside the loop so that it outlasts the lists of each case.
  test::FakeOwner owner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemberSets sets;
    CVariableZOPCategoryList& ours = sets.List(c.ours, c.ourNested);
    CVariableZOPCategoryList& theirs = sets.List(c.theirs, c.theirNested);
    // The list that is asked needs the owner; theirs never gets one.
    if (c.owned)
      ours.SetOwner(owner);
    EXPECT_EQ(ours.HasCompatibleMembers(theirs), c.compatible);
  }
}

// Loops over items and SUB; an owner that records lists used outside their loop.
class ListLoops : public test::NestedListTest {
protected:
  class Owner final : public test::FakeOwner {
  public:
    void ReportListOutsideLoop(std::u16string variableName, std::u16string listName) override {
      reports.push_back(variableName + u" outside " + listName);
    }
    std::vector<std::u16string> reports;
  };

  // A null first list with a second one gives a loop that walks a list on its second side only.
  // Each position also names its list, and both records start empty.
  static std::unique_ptr<CPatternSchemaLoop> Loop(CVariableZOPCategoryList* first, Indices at,
                                                  CVariableZOPCategoryList* second = nullptr,
                                                  Indices secondAt = {}) {
    auto loop = std::make_unique<CPatternSchemaLoop>();
    loop->firstList = first;
    loop->firstPosition = PositionPath{std::move(at), first};
    loop->secondList = second;
    loop->secondPosition = PositionPath{std::move(secondAt), second};
    return loop;
  }

  Owner owner;
};

TEST_F(ListLoops, ParentElementComesFromTheInnermostLoop) {
  sub.SetOwner(owner);
  auto outer = Loop(&items, {4});
  auto other = Loop(&sub, {0, 0});
  auto inner = Loop(nullptr, {}, &items, {1}); // walks items as its second list
  // The stack runs from outermost to innermost and may hold null entries. Both outer and inner
  // walk items; inner stands deeper and wins with its second position {1}.
  LoopStack loops{outer.get(), nullptr, inner.get(), other.get()};

  PositionPath parent;
  EXPECT_EQ(sub.GetParentLoopElement(loops, &parent), inner.get());
  EXPECT_EQ(parent.indices, (Indices{1}));

  std::int32_t index = 0;
  EXPECT_EQ(items.FindLoopPositionByList(loops, index), inner.get());
  // The index is the place in the stack, and the null entry counts.
  EXPECT_EQ(index, 2);
  CPatternSchemaLoop* own = nullptr;
  CPatternSchemaLoop* enclosing = nullptr;
  sub.GetLoopPositions(own, enclosing, loops);
  EXPECT_EQ(own, other.get());
  EXPECT_EQ(enclosing, inner.get());

  // No loop walks items here. The parent keeps its old value, and the owner hears of it once; the
  // lookups above reported nothing.
  LoopStack without{other.get(), nullptr};
  parent = At({7});
  EXPECT_EQ(sub.GetParentLoopElement(without, &parent), nullptr);
  EXPECT_EQ(parent.indices, (Indices{7}));
  EXPECT_EQ(owner.reports, (std::vector<std::u16string>{u"SUB outside items"}));
  EXPECT_EQ(sub.FindLoopPositionByList(without, index), other.get());
  EXPECT_EQ(items.FindLoopPositionByList(without, index), nullptr);
  EXPECT_EQ(index, -1);
}

// A record stored at a position reaches every loop standing there; the element of a
// second list waits while the list is marked changed, until the loop stores it.
TEST_F(ListLoops, StoredRecordsReachLoopsAndElements) {
  AppendItem(u"a");
  AppendItem(u"b");
  // Two loops stand at element 1, one on its first side and one on its second, while the third
  // stands at element 0 and must not be touched.
  auto first = Loop(&items, {1});
  auto second = Loop(&sub, {}, &items, {1});
  auto elsewhere = Loop(&items, {0});
  LoopStack loops{first.get(), second.get(), elsewhere.get()};

  ElementRecord record;
  items.MakeEmptyRecord(record);
  *record.FindText(name) = u"stored";
  items.SetChangedRecursive(true);
  items.StoreRecordAtPosition(At({1}), loops, record);
  EXPECT_EQ(*first->firstRecord.FindText(name), u"stored");
  EXPECT_EQ(*second->secondRecord.FindText(name), u"stored");
  EXPECT_TRUE(elsewhere->firstRecord.empty());
  EXPECT_EQ(TextAt(items, {1}, name), u"stored"); // through the first-list loop

  // Without a first-list loop and with the list still marked changed, the text stops in the loop's
  // record and the element keeps its old one.
  LoopStack onlySecond{second.get()};
  EXPECT_TRUE(items.SetMemberTextAtPosition(At({1}), name, onlySecond, u"changed"));
  EXPECT_EQ(*second->secondRecord.FindText(name), u"changed");
  EXPECT_EQ(TextAt(items, {1}, name), u"stored");

  // Writes the waiting record into the element and clears the mark. That is why the next text
  // reaches the element at once.
  second->StoreRecords(items);
  EXPECT_EQ(TextAt(items, {1}, name), u"changed");
  EXPECT_FALSE(items.IsChanged());

  EXPECT_TRUE(items.SetMemberTextAtPosition(At({1}), name, onlySecond, u"again"));
  EXPECT_EQ(TextAt(items, {1}, name), u"again");
  // An emptied record has no entry for name to write to, so the call reports failure.
  second->secondRecord.clear();
  EXPECT_FALSE(items.SetMemberTextAtPosition(At({1}), name, onlySecond, u"lost"));
}

TEST(PatternSchemaLoop, PositionForIdAndListState) {
  CVariableZOPCategoryList a(u"A"), b(u"B"), c(u"C");
  CVariableZOPString member(u"M");
  member.SetEntryIndex(0);
  CPatternSchemaLoop loop;
  loop.firstList = &a;
  loop.secondList = &b;

  ElementRecord record;
  record.Insert(member, u"b1");
  // The side is chosen by comparing list pointers: b is the second list, so the first side stays
  // empty.
  loop.SetListState(&b, PositionPath{{3}, &b}, record);
  loop.SetListState(&c, PositionPath{{9}, &c}, record); // not walked: ignored

  PositionPath position;
  ElementRecord out;
  EXPECT_TRUE(loop.GetPositionForId(&b, position, out));
  EXPECT_EQ(position.indices, (Indices{3}));
  EXPECT_EQ(*out.FindText(member), u"b1");
  EXPECT_TRUE(loop.firstPosition.indices.empty());
  EXPECT_TRUE(loop.GetPositionForId(&b, position, loop.secondRecord)); // own record: no self-copy
  EXPECT_EQ(*loop.secondRecord.FindText(member), u"b1");
  position = At({5});
  // For a list that is not walked, or for null, the call fails and leaves position as it was.
  EXPECT_FALSE(loop.GetPositionForId(&c, position, out));
  EXPECT_FALSE(loop.GetPositionForId(nullptr, position, out));
  EXPECT_EQ(position.indices, (Indices{5}));

  // A loop over one list twice moves both sides.
  loop.secondList = &a;
  loop.SetListState(&a, PositionPath{{1}, &a}, record);
  EXPECT_EQ(loop.firstPosition.indices, (Indices{1}));
  EXPECT_EQ(loop.secondPosition.indices, (Indices{1}));
}

} // namespace
} // namespace zop
