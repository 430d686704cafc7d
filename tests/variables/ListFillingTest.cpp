/*
 * Checks how a list gains elements and gives them back: appends that take their texts from the
 * members, commit and undo of tentative elements, attempts inside attempts, copies from a typed
 * array, and removal along with what is nested below. Nested elements are appended first, already
 * numbered for the outer element still to come, so the order of the AppendSub and AppendItem calls
 * decides the keys. The tentative mark is part of an element's key, and a commit or an undo can
 * therefore be read from the keys alone.
 */
#include "tests/support/Text.h"
#include "tests/variables/ListTestSupport.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"

#include <gtest/gtest.h>
#include <map>

namespace zop {
namespace {

using test::At;
using test::Indices;
using test::Keys;
using test::TentativeKeys;

class ListFilling : public test::NestedListTest {};

// The element takes the parsed text, so the literal contributes x while its own value keeps the
// quotes. NAME loses its old value, the literal and SUB keep theirs. Parsed texts are cleared down
// to VALUE inside SUB, otherwise "pending" could slip into a later nested element.
TEST_F(ListFilling, AppendTakesParsedTextsAndResetsMembers) {
  CVariableLiteralWWS literal(0, 5, 5);
  literal.SetEntryIndex(5);
  literal.CreateValue();
  items.GetMembers().Insert(literal, u"");

  name.SetValue(u"old");
  literal.SetValue(u"'x'");
  literal.SetParsedText(u"x");
  sub.SetValue(u"sub value");
  value.SetParsedText(u"pending");
  AppendItem(u"abc");

  EXPECT_EQ(TextAt(items, {0}, name), u"abc");
  EXPECT_EQ(TextAt(items, {0}, literal), u"x");
  EXPECT_EQ(TextAt(items, {0}, sub), u"$?$");
  EXPECT_EQ(name.GetValue(), u"");
  EXPECT_EQ(literal.GetValue(), u"'x'");
  EXPECT_EQ(sub.GetValue(), u"sub value");
  for (const CVariable* member : {static_cast<CVariable*>(&name), static_cast<CVariable*>(&literal),
                                  static_cast<CVariable*>(&value)})
    EXPECT_EQ(member->GetParsedText(), u"") << member->GetName(); // nested members too

  // A text passed to the append goes to the members as it is, and even SUB gets T in place of
  // "$?$".
  items.AppendElementFromMembers(false, u"T");
  for (const CVariable* member : {static_cast<CVariable*>(&name), static_cast<CVariable*>(&literal),
                                  static_cast<CVariable*>(&sub)})
    EXPECT_EQ(TextAt(items, {1}, *member), u"T") << member->GetName();
}

// The nested x and y are keyed under 2 before an item 2 exists. Appending c permanently makes them
// permanent as well, so the later undo finds nothing to take back. The last index runs on through
// the whole nested list: z becomes [3,2], not [3,0].
TEST_F(ListFilling, CommittingAnElementCommitsItsNestedElements) {
  AppendItem(u"a");
  AppendItem(u"b");
  AppendSub(u"x", true);
  AppendSub(u"y", true);
  EXPECT_EQ(TentativeKeys(sub), (std::vector<Indices>{{2, 0}, {2, 1}}));
  AppendItem(u"c");
  EXPECT_TRUE(TentativeKeys(sub).empty());
  EXPECT_TRUE(TentativeKeys(items).empty());
  sub.RemoveTentativeElements(); // nothing left to undo
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{2, 0}, {2, 1}}));

  AppendSub(u"z", true);
  AppendItem(u"d", true);
  items.CommitElement(At({3}));
  EXPECT_TRUE(TentativeKeys(items).empty());
  EXPECT_TRUE(TentativeKeys(sub).empty());
  EXPECT_EQ(TextAt(sub, {3, 2}, value), u"z");
}

// Undo takes back the tentative elements only, each with what is nested below it.
TEST_F(ListFilling, UndoKeepsPermanentElements) {
  AppendSub(u"a");       // [0,0]
  AppendItem(u"first");  // [0]
  AppendSub(u"b");       // [1,1]
  AppendSub(u"c", true); // [1,2]
  // The count is set only to show that the undo also puts it back to 0.
  sub.SetParsedElementCount(3);
  sub.RemoveTentativeElements();
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{0, 0}, {1, 1}}));
  EXPECT_EQ(sub.GetParsedElementCount(), 0);

  AppendItem(u"second", true); // [1], holding [1,1]
  // The permanent [1,1] goes too, because its outer element [1] is the tentative one being undone.
  items.RemoveTentativeElements();
  EXPECT_EQ(Keys(items), (std::vector<Indices>{{0}}));
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{0, 0}}));
}

// An undo or an accept closes the innermost open attempt. Undoing the inner one removes its
// element 3, and the accepted element then reuses that index. Accepting passes it to the outer
// attempt, whose undo removes 2 and 3 but not the base element 1. Accepting the outermost attempt
// makes its element permanent and still leaves 1 tentative, until an undo with no attempt open
// removes it.
TEST_F(ListFilling, AttemptsUndoOnlyWhatTheyAppended) {
  AppendItem(u"kept");
  AppendItem(u"base", true);
  EXPECT_EQ(items.GetElements().find(At({1}))->first.tentative, CVariableZOPCategoryList::kBaseAttempt);

  std::int32_t outer = items.OpenAttempt();
  AppendItem(u"outer", true);
  EXPECT_EQ(items.GetElements().find(At({2}))->first.tentative, outer);
  std::int32_t inner = items.OpenAttempt();
  EXPECT_NE(inner, outer);
  AppendItem(u"inner", true);
  items.RemoveTentativeElements();
  EXPECT_EQ(Keys(items), (std::vector<Indices>{{0}, {1}, {2}}));
  EXPECT_EQ(items.OpenAttemptCount(), 1u);

  items.OpenAttempt();
  AppendItem(u"accepted", true);
  items.AcceptAttempt(); // handed to the outer attempt, still tentative
  EXPECT_EQ(TentativeKeys(items), (std::vector<Indices>{{1}, {2}, {3}}));
  items.RemoveTentativeElements();
  EXPECT_EQ(Keys(items), (std::vector<Indices>{{0}, {1}}));
  EXPECT_EQ(items.OpenAttemptCount(), 0u);

  items.OpenAttempt();
  AppendItem(u"committed", true);
  items.AcceptAttempt(); // the outermost attempt: permanent now
  EXPECT_EQ(TentativeKeys(items), (std::vector<Indices>{{1}}));
  items.RemoveTentativeElements(); // no attempt open: every logged tentative append
  EXPECT_EQ(Keys(items), (std::vector<Indices>{{0}, {2}}));
  EXPECT_EQ(TextAt(items, {2}, name), u"committed");
}

// Members are matched by name, here across the entry indices 0 and 7. With strip the enclosing
// quotes go, so '' becomes an empty text; a member the source does not have gets no entry at all.
// Four old elements against three new ones show that the target is replaced, and its keys must
// name the target list, not the source.
TEST(ListTypedArray, CopiesByMemberName) {
  CVariableZOPCategoryList source(u"array");
  CVariableZOPString sourceValue(u"VALUE");
  sourceValue.SetEntryIndex(0);
  sourceValue.CreateValue();
  source.GetMembers().Insert(sourceValue, u"");
  for (const char16_t* text : {u"'a'", u"'bc'", u"''"})
    source.AppendElementFromMembers(false, text);

  struct Case {
    std::u16string memberName;
    bool strip;
    std::vector<std::u16string> texts; // "<none>": no entry in the record
  } cases[] = {
      {u"VALUE", true, {u"a", u"bc", u""}},
      {u"VALUE", false, {u"'a'", u"'bc'", u"''"}},
      {u"OTHER", true, {u"<none>", u"<none>", u"<none>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memberName);
    CVariableZOPCategoryList target(u"target");
    CVariableZOPString member(c.memberName);
    member.SetEntryIndex(7);
    member.CreateValue();
    target.GetMembers().Insert(member, u"");
    target.AppendElementFromMembers(false, u"old");
    target.AppendElementFromMembers(false, u"old");
    target.AppendElementFromMembers(false, u"old");
    target.AppendElementFromMembers(false, u"old");

    EXPECT_TRUE(target.AssignFromTypedArray(source, c.strip));
    ASSERT_EQ(Keys(target), (std::vector<Indices>{{0}, {1}, {2}}));
    std::vector<std::u16string> texts;
    for (const auto& [key, record] : target.GetElements()) {
      EXPECT_EQ(key.list, &target);
      const std::u16string* text = record.FindText(member);
      texts.push_back(text ? *text : u"<none>");
    }
    EXPECT_EQ(texts, c.texts);
  }

  CVariableZOPCategoryList empty(u"empty");
  EXPECT_TRUE(source.AssignFromTypedArray(empty, true));
  EXPECT_TRUE(source.GetElements().empty());
}

// Two nested lists under one element use the same indices: the tree holds both sets,
// and removing the element takes both along.
TEST_F(ListFilling, ElementTreeSpansSiblingNestedLists) {
  CVariableZOPCategoryList twin(u"TWIN");
  CVariableZOPString twinValue(u"TV");
  twin.SetEntryIndex(4);
  twinValue.SetEntryIndex(5);
  twinValue.CreateValue();
  twin.SetEnclosingList(&items);
  twin.GetMembers().Insert(twinValue, u"");
  items.GetMembers().Insert(twin, u"TWIN");

  AppendSub(u"a");
  AppendSub(u"b");
  twin.AppendElementFromMembers(false, u"t");
  twin.AppendElementFromMembers(false, u"u");
  AppendItem(u"first");
  AppendSub(u"c");
  AppendItem(u"second");
  EXPECT_EQ(Keys(twin), (std::vector<Indices>{{0, 0}, {0, 1}}));

  ElementTree tree;
  // TWIN and SUB both hold [0,0] and [0,1], so the tree has to tell its entries apart by list as
  // well as by indices. The count is 1 + 2 + 2, and c under [1] is not in it.
  items.GetElementTree(At({0}), &tree);
  std::map<const CVariableZOPCategoryList*, int> perList;
  for (const auto& [key, record] : tree)
    ++perList[key.list];
  EXPECT_EQ(perList, (std::map<const CVariableZOPCategoryList*, int>{{&items, 1}, {&sub, 2}, {&twin, 2}}));

  EXPECT_TRUE(sub.EmptyList(At({1}))); // the children of [1] only
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{0, 0}, {0, 1}}));

  // No element 5 exists: for a list without an enclosing one the position does not matter, and
  // both nested lists are emptied along with it.
  EXPECT_TRUE(items.EmptyList(At({5}))); // a top-level list goes whole
  EXPECT_TRUE(items.GetElements().empty());
  EXPECT_TRUE(sub.GetElements().empty());
  EXPECT_TRUE(twin.GetElements().empty());
}

} // namespace
} // namespace zop
