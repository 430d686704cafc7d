// Copying lists: what A = B takes and where it lands with and without loops, the write
// modes, nested members, gaps in the indices and the member checks.
#include "runtime/MessageIds.h"
#include "variables/ListCopy.h"
#include "variables/LoopMode.h"
#include "variables/PatternSchemaLoop.h"
#include "variables/TextVariable.h"
#include "variables/TypeVariables.h"

#include "VariableTestSupport.h"

#include "ListTestSupport.h"

#include <gtest/gtest.h>

namespace zop::test {
namespace {

using Texts = std::vector<std::u16string>;
using KeyList = std::vector<Indices>;

// items of NAME and SUB (a list of VALUE); one item per row "name:v1v2...".
struct Copyable : NestedList {
  // The nested texts go in first, because AppendSub files an element under the outer element that
  // is appended next. For "a:12" that means SUB "1" and "2" and then the item "a". A row needs its
  // colon: without one, npos + 1 wraps to 0 and the whole row would be read as nested values as
  // well.
  void Fill(const Texts& rows) {
    for (const std::u16string& row : rows) {
      const std::size_t colon = row.find(u':');
      for (char16_t v : row.substr(colon + 1))
        AppendSub(std::u16string(1, v));
      AppendItem(row.substr(0, colon));
    }
  }
  Texts Rows() const {
    Texts rows;
    for (const auto& [key, record] : items.GetElements()) {
      const std::u16string* text = record.FindText(name);
      std::u16string row = (text ? *text : u"<none>") + u":";
      for (const auto& [subKey, subRecord] : sub.GetElements())
        if (IsUnderPosition(subKey, key))
          row += *subRecord.FindText(value);
      rows.push_back(row);
    }
    return rows;
  }
  // Elements of SUB under no element of items.
  std::size_t Orphans() const {
    std::size_t count = 0;
    for (const auto& [subKey, subRecord] : sub.GetElements())
      count += items.GetElements().find(ParentPosition(subKey)) == items.GetElements().end();
    return count;
  }
};

// Starts a single-mode loop over a list and steps it on: 0 steps leave it on the first element, 1
// on the second one still present. The stack gets a pointer to the member loop, so the object must
// stay where it was built while the stack is in use. Nothing takes that pointer off again; a test
// that goes on using the stack has to clear it.
struct Loop {
  Loop(CVariableZOPCategoryList& list, LoopStack& loops, int steps) {
    loop.firstList = &list;
    loop.loopMode = LoopMode::cmd_loop_mode_single;
    loops.push_back(&loop);
    EXPECT_TRUE(loop.Start(loops));
    for (int i = 0; i < steps; ++i)
      EXPECT_TRUE(loop.Next(loops));
  }
  CPatternSchemaLoop loop;
};

// Reads the record the loop holds for the list, not the element stored in the list, and so shows
// whether a write also reached the loop. The loop must run over that list, since the result of
// RecordFor is used directly.
std::u16string LoopText(const CPatternSchemaLoop& loop, const CVariableZOPCategoryList& list, const CVariable& member) {
  std::optional<std::u16string_view> text = loop.RecordFor(&list)->Text(member);
  return text ? std::u16string(*text) : u"<none>";
}

// Without a loop stack AssignList replaces the whole list, and neither old rows nor old indices
// survive. In the last case the target holds indices 0 and 3 when the copy starts and ends with
// the source's 0 and 1.
TEST(ListCopy, AssignOutsideLoopsReplacesTheTargetInSourceOrder) {
  struct Case {
    const char* label;
    Texts target;
    Texts source;
    KeyList removedFromTarget;
  };
  const Case cases[] = {
      {"flat into empty", {}, {u"x:", u"y:"}, {}},
      {"nested over nested", {u"a:12", u"b:3"}, {u"x:9", u"y:", u"z:87"}, {}},
      {"empty source empties", {u"a:1"}, {}, {}},
      {"target with gaps", {u"a:1", u"b:2", u"c:3", u"d:4"}, {u"x:5", u"y:67"}, {{1}, {2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Copyable target, source;
    target.Fill(c.target);
    // Removing an element does not renumber the others, so {1} and {2} still name b and c when
    // they are removed one after the other.
    for (const Indices& indices : c.removedFromTarget)
      RemoveTree(target.items, At(indices));
    source.Fill(c.source);
    const KeyList sourceKeys = Keys(source.items);
    EXPECT_TRUE(target.items.AssignList(source.items, nullptr));
    EXPECT_EQ(target.Rows(), c.source);
    EXPECT_EQ(Keys(target.items), sourceKeys);
    EXPECT_EQ(target.Orphans(), 0u);
    EXPECT_EQ(source.Rows(), c.source) << "the source is not changed";
  }
}

// A list that is its own source must come through unchanged, with the gap at index 1 still there.
// In the second round a loop stands on c, which must not turn the call into a write at that
// position.
TEST(ListCopy, AListAssignedToItselfKeepsEverything) {
  Copyable list;
  list.Fill({u"a:12", u"b:", u"c:3"});
  RemoveTree(list.items, At({1}));
  const KeyList keys = Keys(list.items), subKeys = Keys(list.sub);
  LoopStack loops;
  for (bool inLoop : {false, true}) {
    SCOPED_TRACE(inLoop);
    std::optional<Loop> loop;
    if (inLoop)
      loop.emplace(list.items, loops, 1);
    EXPECT_TRUE(list.items.AssignList(list.items, &loops));
    EXPECT_TRUE(list.items.AssignFrom(list.items, &loops));
    EXPECT_EQ(list.Rows(), (Texts{u"a:12", u"c:3"}));
    EXPECT_EQ(Keys(list.items), keys);
    EXPECT_EQ(Keys(list.sub), subKeys);
    // The loop object ends with this round while the stack lives on, so its pointer has to go.
    loops.clear();
  }
}

TEST(ListCopy, AssignFromCopiesTheValueTextAndTheElements) {
  Copyable target, source;
  target.Fill({u"a:1"});
  source.Fill({u"x:2", u"y:3"});
  source.items.SetValue(u"v");
  EXPECT_TRUE(target.items.AssignFrom(source.items, nullptr));
  EXPECT_EQ(target.items.GetValue(), u"v");
  EXPECT_EQ(target.Rows(), (Texts{u"x:2", u"y:3"}));
  Copyable other;
  other.Fill({u"z:4"});
  // AssignContentFrom replaces the elements as well: x and y are gone afterwards, not joined by z.
  EXPECT_TRUE(target.items.AssignContentFrom(other.items, nullptr));
  EXPECT_EQ(target.Rows(), (Texts{u"z:4"}));
}

TEST(ListCopy, MemberSetsThatDoNotFitChangeNothing) {
  Copyable target;
  target.Fill({u"a:1"});
  struct Case {
    const char* label;
    bool extraMember;
    bool nestedKindDiffers;
  };
  // The source either has a third member that the target lacks, or the same outer members with an
  // INTEGER inside SUB where the target has a STRING. AssignList has to notice both before it
  // removes an element, because the row a:1 must still be there after the refusal.
  for (const Case& c : {Case{"more members", true, false}, Case{"nested members differ", false, true}}) {
    SCOPED_TRACE(c.label);
    Copyable source;
    source.Fill({u"x:2"});
    CVariableZOPString extra(u"EXTRA");
    extra.SetEntryIndex(9);
    CVariableZOPInteger number(u"N");
    number.SetEntryIndex(3);
    if (c.extraMember)
      source.items.GetMembers().Insert(extra, u"");
    if (c.nestedKindDiffers) {
      // The nested members are exchanged only after Fill, whose nested append goes through VALUE.
      source.sub.GetMembers().clear();
      source.sub.GetMembers().Insert(number, u"");
    }
    EXPECT_FALSE(target.items.AssignList(source.items, nullptr));
    EXPECT_EQ(target.Rows(), (Texts{u"a:1"}));
  }
}

// A member that is not a list, paired with a list member, takes the text only.
TEST(ListCopy, NestedElementsAreCopiedOnlyBetweenTwoLists) {
  // CopyElements is called directly on a copy of the elements. Members pair up by their order, not
  // by entry index: NAME goes to F and SUB to S. S receives "$?$", the text an item's record holds
  // for its nested list, while the nested "1" and "2" have no list to go to.
  Copyable lists;
  lists.Fill({u"x:12"});
  // A flat list whose second member is a STRING where the source has SUB.
  CVariableZOPCategoryList flat(u"flat");
  CVariableZOPString first(u"F"), second(u"S");
  first.SetEntryIndex(10);
  second.SetEntryIndex(11);
  flat.GetMembers().Insert(first, u"");
  flat.GetMembers().Insert(second, u"");
  ElementMap source;
  lists.items.CopyElementsTo(source);
  flat.CopyElements(nullptr, nullptr, ElementWriteMode::Insert, nullptr, source);
  EXPECT_EQ(NestedList::TextAt(flat, {0}, first), u"x");
  EXPECT_EQ(NestedList::TextAt(flat, {0}, second), u"$?$");

  // The other way round: SUB paired with a STRING member gets the text, no elements.
  Copyable target;
  ElementMap flatSource;
  flat.CopyElementsTo(flatSource);
  target.items.CopyElements(nullptr, nullptr, ElementWriteMode::Insert, nullptr, flatSource);
  EXPECT_EQ(NestedList::TextAt(target.items, {0}, target.sub), u"$?$");
  EXPECT_TRUE(target.sub.GetElements().empty());
}

// Removing b and c leaves the keys 0 and 3, so outside a loop x and y land at 4 and 5, not in the
// gap. In the loop, Insert and Set let x and then y overwrite d, and 9 joins the 4 already there.
// SetClearingNested clears before both writes: 4 goes when x is written and 9 when y is, which
// brings no nested elements itself. InsertOnly finds an element at 3 and leaves its record alone,
// yet still adds the 9.
TEST(ListCopy, WriteModesAppendPastGapsAndStoreAtTheLoopPosition) {
  struct Case {
    ElementWriteMode mode;
    bool inLoop;
    Texts rows;
    std::u16string loopText;
  };
  const Case cases[] = {
      {ElementWriteMode::Insert, false, {u"a:1", u"d:4", u"x:9", u"y:"}, u""},
      {ElementWriteMode::Set, false, {u"a:1", u"d:4", u"x:9", u"y:"}, u""},
      {ElementWriteMode::SetClearingNested, false, {u"a:1", u"d:4", u"x:9", u"y:"}, u""},
      {ElementWriteMode::InsertOnly, false, {u"a:1", u"d:4", u"x:9", u"y:"}, u""},
      // The loop stands on d: every source element is written there in turn, and the
      // nested elements join d's unless mode 2 clears them first.
      {ElementWriteMode::Insert, true, {u"a:1", u"y:49"}, u"y"},
      {ElementWriteMode::Set, true, {u"a:1", u"y:49"}, u"y"},
      {ElementWriteMode::SetClearingNested, true, {u"a:1", u"y:"}, u"y"},
      {ElementWriteMode::InsertOnly, true, {u"a:1", u"d:49"}, u"d"},
  };
  for (const Case& c : cases) {
    // The trace number packs both parameters, the mode in the tens and the loop flag in the units:
    // 21 is mode 2 inside a loop.
    SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.inLoop);
    Copyable target, source;
    target.Fill({u"a:1", u"b:2", u"c:3", u"d:4"});
    RemoveTree(target.items, At({1}));
    RemoveTree(target.items, At({2}));
    source.Fill({u"x:9", u"y:"});
    LoopStack loops;
    std::optional<Loop> loop;
    if (c.inLoop)
      loop.emplace(target.items, loops, 1);
    ElementMap elements;
    source.items.CopyElementsTo(elements);
    target.items.CopyElements(c.inLoop ? &loop->loop : nullptr, nullptr, c.mode, &loops, elements);
    EXPECT_EQ(target.Rows(), c.rows);
    if (!c.inLoop) {
      EXPECT_EQ(Keys(target.items), (KeyList{{0}, {3}, {4}, {5}}));
    } else {
      // The write must not move the loop. It still stands at 3, and its own record agrees with the
      // list, so after InsertOnly it reads d and otherwise y.
      EXPECT_EQ(loop->loop.firstPosition.indices, (Indices{3}));
      EXPECT_EQ(LoopText(loop->loop, target.items, target.name), c.loopText);
    }
  }
}

// A nested element needs an outer one to sit under. With no loop over the target's items,
// AssignList on SUB appends an item with an empty NAME at index 3, past the gap, and puts 7 and 8
// below it; Rows shows that as ":78".
TEST(ListCopy, ANestedTargetOutsideLoopsLandsUnderANewOuterElement) {
  Copyable target, source;
  target.Fill({u"a:1", u"b:2", u"c:3"});
  RemoveTree(target.items, At({1}));
  source.Fill({u"x:78"});
  // SUB = SUB of the source's first element needs a loop over the source's items.
  LoopStack loops;
  Loop overSource(source.items, loops, 0);
  EXPECT_TRUE(target.sub.AssignList(source.sub, &loops));
  EXPECT_EQ(Keys(target.items), (KeyList{{0}, {2}, {3}}));
  EXPECT_EQ(target.Rows(), (Texts{u"a:1", u"c:3", u":78"}));

  // Without any source element the outer list still gains its element.
  loops.clear();
  EXPECT_TRUE(target.sub.AssignList(source.sub, &loops));
  EXPECT_EQ(target.Rows(), (Texts{u"a:1", u"c:3", u":78", u":"}));
}

// One stack carries a loop over each outer list: the first selects x as the source of the nested
// elements, the second selects b as their new parent. So 3 and 4 give way to 7, 8 and 9, and the
// nested elements of a and c stay.
TEST(ListCopy, ANestedTargetInALoopOverItsOuterListReplacesOnlyThoseChildren) {
  Copyable target, source;
  target.Fill({u"a:12", u"b:34", u"c:5"});
  source.Fill({u"x:789"});
  LoopStack loops;
  Loop overSource(source.items, loops, 0);
  Loop overTarget(target.items, loops, 1);
  EXPECT_TRUE(target.sub.AssignList(source.sub, &loops));
  EXPECT_EQ(target.Rows(), (Texts{u"a:12", u"b:789", u"c:5"}));
  EXPECT_EQ(target.Orphans(), 0u);
}

// With a loop over the source only its current element is copied, so step 1 leaves the single row
// y:34. With a loop over the target alone the old rows go, and x, y and z are written over one
// another at the loop's position: the name ends as z while 3, 4 and 5 add up. With both loops z is
// written over b, whose nested 2 stays and is joined by 5, and a and c remain.
TEST(ListCopy, LoopsDecideWhatIsCopiedAndWhereItGoes) {
  struct Case {
    const char* label;
    int sourceStep; // -1: no loop over the source
    int targetStep; // -1: no loop over the target
    Texts rows;
    std::u16string targetLoopText;
  };
  const Case cases[] = {
      {"inside a loop over the source", 1, -1, {u"y:34"}, u""},
      // Each element in turn at the loop's position; nested elements gather there.
      {"inside a loop over the target", -1, 1, {u"z:345"}, u"z"},
      {"inside loops over both", 2, 1, {u"a:1", u"z:25", u"c:"}, u"z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Copyable target, source;
    target.Fill({u"a:1", u"b:2", u"c:"});
    source.Fill({u"x:", u"y:34", u"z:5"});
    LoopStack loops;
    std::optional<Loop> overSource, overTarget;
    if (c.sourceStep >= 0)
      overSource.emplace(source.items, loops, c.sourceStep);
    if (c.targetStep >= 0)
      overTarget.emplace(target.items, loops, c.targetStep);
    EXPECT_TRUE(target.items.AssignList(source.items, &loops));
    EXPECT_EQ(target.Rows(), c.rows);
    EXPECT_EQ(target.Orphans(), 0u);
    if (overTarget) {
      EXPECT_EQ(LoopText(overTarget->loop, target.items, target.name), c.targetLoopText);
    }
    EXPECT_EQ(source.Rows(), (Texts{u"x:", u"y:34", u"z:5"}));
  }
}

// Three loops run over the same list, two standing on b and one on c. Since LoopText reads a
// loop's own record, writing y over b has to renew it in the outermost of them too, not just in
// the inner one, and must leave the loop on c with its c.
TEST(ListCopy, EveryLoopStandingOnTheWrittenElementTakesItsRecord) {
  Copyable target, source;
  target.Fill({u"a:", u"b:", u"c:"});
  source.Fill({u"x:", u"y:"});
  LoopStack loops;
  Loop outer(target.items, loops, 1);
  Loop other(target.items, loops, 2);
  Loop inner(target.items, loops, 1);
  Loop overSource(source.items, loops, 1);
  EXPECT_TRUE(target.items.AssignList(source.items, &loops));
  EXPECT_EQ(target.Rows(), (Texts{u"a:", u"y:", u"c:"}));
  EXPECT_EQ(LoopText(inner.loop, target.items, target.name), u"y");
  EXPECT_EQ(LoopText(outer.loop, target.items, target.name), u"y");
  EXPECT_EQ(LoopText(other.loop, target.items, target.name), u"c");
}

// Elements of SUB belong to an item, and without a loop over the items there is no current one to
// take them from. AssignList then still succeeds, but it copies nothing and empties the target.
// Once a loop stands on x, its 1 and 2 arrive as the top-level elements 0 and 1.
TEST(ListCopy, ANestedSourceOutsideItsLoopGivesNothing) {
  Copyable source;
  source.Fill({u"x:12"});
  CVariableZOPCategoryList flat(u"flat");
  CVariableZOPString member(u"M");
  member.SetEntryIndex(7);
  flat.GetMembers().Insert(member, u"");
  ElementRecord record;
  flat.MakeEmptyRecord(record);
  // One element is stored beforehand so that the empty list after the first copy shows a removal.
  flat.SetElement(At({0}), record);
  EXPECT_TRUE(flat.AssignList(source.sub, nullptr));
  EXPECT_TRUE(flat.GetElements().empty());
  LoopStack loops;
  Loop overSource(source.items, loops, 0);
  EXPECT_TRUE(flat.AssignList(source.sub, &loops));
  EXPECT_EQ(NestedList::TextAt(flat, {0}, member), u"1");
  EXPECT_EQ(NestedList::TextAt(flat, {1}, member), u"2");
}

TEST(ListCopy, TheSourceLoopsRecordIsWhatIsCopied) {
  Copyable target, source;
  source.Fill({u"x:1", u"y:2"});
  LoopStack loops;
  Loop overSource(source.items, loops, 0);
  // The edit goes through the loop's record, not through source.items. The copied row then takes
  // its name from that record and its nested 1 from SUB.
  overSource.loop.firstRecord.Hold().Set(source.name, u"edited");
  EXPECT_TRUE(target.items.AssignList(source.items, &loops));
  EXPECT_EQ(target.Rows(), (Texts{u"edited:1"}));
}

// A member of any text kind.
struct KindMember : CTextVariable {
  explicit KindMember(VariableKind kind) : CTextVariable(kind, u"M") {}
};

TEST(ListCopy, CopyMembersAndElementKinds) {
  Copyable source;
  CVariableZOPCategoryList fresh(u"fresh");
  CVariableZOPString own(u"OWN");
  own.SetEntryIndex(1); // the entry index of NAME: NAME does not enter
  fresh.GetMembers().Insert(own, u"mine");
  // Members are told apart by entry index, so OWN blocks NAME and keeps its text "mine". SUB is
  // the one member that comes in, which makes two.
  fresh.CopyMembers(source.items);
  ASSERT_EQ(fresh.GetMembers().size(), 2u);
  EXPECT_EQ(*fresh.GetMembers().FindText(own), u"mine");
  EXPECT_EQ(*fresh.GetMembers().FindText(source.sub), u"@");

  struct Case {
    VariableKind first;
    const char16_t* name;
    VariableKind asked;
    bool expected;
  };
  // A matching kind name is enough, as in the first row where Bool is asked for, and so is a
  // matching kind, as in the second where the name is x. A Stream member answers to STRING. The
  // name is case-sensitive, so "integer" fails, and the Float row is refused although both its
  // name and its kind fit.
  const Case cases[] = {
      {VariableKind::String, u"STRING", VariableKind::Bool, true},
      {VariableKind::String, u"x", VariableKind::String, true},
      {VariableKind::String, u"INTEGER", VariableKind::Integer, false},
      {VariableKind::Stream, u"STRING", VariableKind::Unknown, true},
      {VariableKind::Integer, u"INTEGER", VariableKind::Unknown, true},
      {VariableKind::Integer, u"integer", VariableKind::String, false},
      {VariableKind::Float, u"FLOAT", VariableKind::Float, false},
  };
  for (const Case& c : cases) {
    CVariableZOPCategoryList list(u"L");
    KindMember member(c.first);
    list.GetMembers().Insert(member, u"");
    EXPECT_EQ(list.HasElementKind(c.name, c.asked), c.expected) << static_cast<int>(c.first);
  }
  EXPECT_FALSE(CVariableZOPCategoryList(u"empty").HasElementKind(u"STRING", VariableKind::String));
}

// An instance of (N STRING, S list of VALUE) next to the list items of NAME and SUB.
struct InstanceAndList : Copyable {
  // The order in named decides the pairing with the members of items: N with NAME, S with SUB. V
  // is left out because it is reached through S, as the member of its elements. The default member
  // initializers run before this body, so schema already exists here although it is declared
  // further down.
  InstanceAndList() {
    instance.SetTypeSchema(schema);
    // The &v inside the braces is the member V; the loop variable of the same name is in scope
    // only in the body.
    for (CVariable* v : std::initializer_list<CVariable*>{&n, &s, &v})
      v->CreateValue();
    n.SetEntryIndex(20);
    s.SetEntryIndex(21);
    v.SetEntryIndex(22);
    s.GetMembers().Insert(v, u"");
    schema->named = {&n, &s};
  }
  // s gets one element per text.
  void FillInstance(const std::u16string& name, const Texts& values) {
    // N is a plain variable of the instance and takes its value directly. The texts for S go in as
    // parsed text, because that is what AppendElementFromMembers builds an element from.
    n.SetValue(name);
    for (const std::u16string& text : values) {
      v.SetParsedText(text);
      s.AppendElementFromMembers(false);
    }
  }
  Texts InstanceValues() const {
    Texts values{n.GetValue()};
    for (const auto& [key, record] : s.GetElements())
      values.push_back(*record.FindText(v));
    return values;
  }

  std::shared_ptr<FakeTypeSchema> schema = std::make_shared<FakeTypeSchema>();
  CVariableZOPTypeInstance instance{u"one", u"T"};
  CVariableZOPString n{u"N"};
  CVariableZOPCategoryList s{u"S"};
  CVariableZOPString v{u"V"};
};

// With b removed, a is at 0 and c at 2, so one step brings the loop to c. An instance replaces the
// nested elements even there: c's 3 is gone and only 7 and 8 remain, whereas a list element
// written inside loops over both lists joins what is already nested.
TEST(ListCopy, AnInstanceBecomesOneElement) {
  struct Case {
    const char* label;
    int targetStep; // -1: no loop over the list
    Texts rows;
  };
  const Case cases[] = {
      {"appended past the gaps", -1, {u"a:1", u"c:3", u"one:78"}},
      {"over the loop's element, its nested elements replaced", 1, {u"a:1", u"one:78"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    InstanceAndList fixture;
    fixture.Fill({u"a:1", u"b:2", u"c:3"});
    RemoveTree(fixture.items, At({1}));
    fixture.FillInstance(u"one", {u"7", u"8"});
    LoopStack loops;
    std::optional<Loop> loop;
    if (c.targetStep >= 0)
      loop.emplace(fixture.items, loops, c.targetStep);
    EXPECT_TRUE(fixture.items.AssignFromInstance(fixture.instance, &loops));
    EXPECT_EQ(fixture.Rows(), c.rows);
    EXPECT_EQ(fixture.Orphans(), 0u);
    if (loop) {
      EXPECT_EQ(LoopText(loop->loop, fixture.items, fixture.name), u"one");
    }
  }
}

// N fits NAME, but an INTEGER stands where SUB needs a list. The kinds have to be compared for the
// whole row before the first write, otherwise the first pair would already have changed when the
// second one fails.
TEST(ListCopy, KindsThatDoNotPairUpChangeNothing) {
  InstanceAndList fixture;
  fixture.Fill({u"a:1"});
  fixture.FillInstance(u"one", {u"7"});
  CVariableZOPInteger number(u"I");
  number.SetEntryIndex(21);
  fixture.schema->named = {&fixture.n, &number};
  EXPECT_FALSE(fixture.items.AssignFromInstance(fixture.instance, nullptr));
  EXPECT_EQ(fixture.Rows(), (Texts{u"a:1"}));

  // The other way: outside a loop over the list there is no element to pair with.
  fixture.schema->named = {&fixture.n, &fixture.s};
  EXPECT_FALSE(fixture.items.AssignElementToInstance(fixture.instance, nullptr));
  LoopStack loops;
  Loop overItems(fixture.items, loops, 0);
  fixture.schema->named = {&fixture.n, &number};
  EXPECT_FALSE(fixture.items.AssignElementToInstance(fixture.instance, &loops));
  EXPECT_EQ(fixture.InstanceValues(), (Texts{u"one", u"7"})) << "not even the first variable is set";

  // An instance without variables is no failure.
  fixture.schema->named.clear();
  // With nothing to pair, AssignElementToInstance succeeds even without a loop, the situation in
  // which it failed above while variables were named.
  EXPECT_TRUE(fixture.items.AssignFromInstance(fixture.instance, nullptr));
  EXPECT_TRUE(fixture.items.AssignElementToInstance(fixture.instance, nullptr));
  EXPECT_EQ(fixture.Rows(), (Texts{u"a:1"}));
}

// The nested list of the instance is replaced, not extended: the old 9 is gone and b's 3, 4 and 5
// take its place.
TEST(ListCopy, TheCurrentElementGoesToTheInstanceWithItsNestedElements) {
  InstanceAndList fixture;
  fixture.Fill({u"a:12", u"b:345"});
  fixture.FillInstance(u"one", {u"9"});
  LoopStack loops;
  Loop overItems(fixture.items, loops, 1);
  EXPECT_TRUE(fixture.items.AssignElementToInstance(fixture.instance, &loops));
  EXPECT_EQ(fixture.InstanceValues(), (Texts{u"b", u"3", u"4", u"5"}));
  EXPECT_EQ(fixture.Rows(), (Texts{u"a:12", u"b:345"}));
}

// ADDR and ADDRESS: only the variables of the named sub-record receive values.
TEST(ListCopy, ASubRecordTakesOnlyTheMembersOfItsName) {
  CVariableZOPCategoryList list(u"people");
  CVariableZOPString addrSource(u"ADDR"), street(u"ADDR:street"), addressSource(u"ADDRESS:city");
  addrSource.SetEntryIndex(1);
  street.SetEntryIndex(2);
  addressSource.SetEntryIndex(3);
  // A text member paired with a list variable gives it the text only.
  CVariableZOPString zip(u"ADDR:zip");
  zip.SetEntryIndex(4);
  for (CVariable* member : std::initializer_list<CVariable*>{&addrSource, &street, &addressSource, &zip})
    list.GetMembers().Insert(*member, u"");
  ElementRecord record;
  record.Insert(addrSource, u"home");
  record.Insert(street, u"Main St");
  record.Insert(addressSource, u"Springfield");
  record.Insert(zip, u"12345");
  list.SetElement(At({0}), record);

  auto schema = std::make_shared<FakeTypeSchema>();
  CVariableZOPString addr(u"ADDR"), addrStreet(u"ADDR:street"), address(u"ADDRESS"), city(u"ADDRESS:city");
  for (CVariable* v : std::initializer_list<CVariable*>{&addr, &addrStreet, &address, &city}) {
    v->CreateValue();
    // The dash tells a variable that was left alone from one that was set to an empty text.
    v->SetValue(u"-");
  }
  CVariableZOPCategoryList zips(u"ADDR:zips");
  addr.SetTypeSchema(schema);
  // ADDRESS and its city are mixed in at different places on the two sides. The names that
  // continue ADDR pair up in order, so zip reaches zips although their names differ. Pairing by
  // plain position would put "Main St" into address.
  schema->named = {&addr, &address, &addrStreet, &zips, &city};

  EXPECT_TRUE(list.AssignElementRecord(addrSource, addr, nullptr)) << "no loop: nothing changes";
  EXPECT_EQ(addr.GetValue(), u"-");
  LoopStack loops;
  Loop overList(list, loops, 0);
  EXPECT_TRUE(list.AssignElementRecord(addrSource, addr, &loops));
  EXPECT_EQ(addr.GetValue(), u"home");
  EXPECT_EQ(addrStreet.GetValue(), u"Main St");
  EXPECT_EQ(address.GetValue(), u"-");
  EXPECT_EQ(city.GetValue(), u"-");
  EXPECT_EQ(zips.GetValue(), u"12345");
  EXPECT_TRUE(zips.GetElements().empty());
}

class ListCopyMessages : public MessageFixture {
protected:
  FakeOwner owner;
};

// The message id depends on two things: the kind of the owner, and whether the source was a list
// or an instance. LastId is read after both calls, so the second failure has to report its own id.
TEST_F(ListCopyMessages, AMismatchIsReportedThroughTheOwner) {
  struct Case {
    EntityKind kind;
    int listId;
    int instanceId;
  };
  const Case cases[] = {
      {EntityKind::MainScript, msg::ERR_DECL_SCRIPT_VAR_9, msg::ERR_DECL_SCRIPT_VAR_10},
      {EntityKind::MacroPattern, msg::ERR_DECL_PATTERN_VAR_9, msg::ERR_DECL_PATTERN_VAR_10},
  };
  for (const Case& c : cases) {
    owner.kind = c.kind;
    InstanceAndList fixture;
    fixture.items.SetOwner(owner);
    fixture.instance.SetOwner(owner);
    fixture.Fill({u"a:1"});
    CVariableZOPCategoryList shorter(u"short");
    // The short list uses the fixture's own NAME, so the kinds fit and only the count differs, one
    // member against two.
    shorter.GetMembers().Insert(fixture.name, u"");
    EXPECT_FALSE(fixture.items.AssignList(shorter, nullptr));
    EXPECT_EQ(LastId(), c.listId);
    fixture.schema->named = {&fixture.n};
    EXPECT_FALSE(fixture.items.AssignFromInstance(fixture.instance, nullptr));
    EXPECT_EQ(LastId(), c.instanceId);
    EXPECT_EQ(fixture.Rows(), (Texts{u"a:1"}));
  }
}

// A name belongs to another if it ends where that one ends or goes on with a colon. ADDRESS starts
// with ADDR too, but an E follows, and this keeps the two sub-records apart in
// AssignElementRecord.
TEST(ListCopy, ANameMatchesItselfAndItsMembers) {
  EXPECT_TRUE(NameContinues(u"ADDR", u"ADDR"));
  EXPECT_TRUE(NameContinues(u"ADDR:street", u"ADDR"));
  EXPECT_FALSE(NameContinues(u"ADDRESS", u"ADDR"));
  EXPECT_FALSE(NameContinues(u"ADDRESS:street", u"ADDR"));
  EXPECT_FALSE(NameContinues(u"AD", u"ADDR"));
}

} // namespace
} // namespace zop::test
