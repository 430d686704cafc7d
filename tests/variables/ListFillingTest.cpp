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

TEST_F(ListFilling, AppendTakesParsedTextsAndResetsMembers) {
  CVariableLiteralWWS literal(0, 5, 5);
  literal.SetEntryIndex(5);
  literal.CreateValue();
  items.GetMembers().Insert(literal, L"");

  name.SetValue(L"old");
  literal.SetValue(L"'x'");
  literal.SetParsedText(L"x");
  sub.SetValue(L"sub value");
  value.SetParsedText(L"pending");
  AppendItem(L"abc");

  EXPECT_EQ(TextAt(items, {0}, name), L"abc");
  EXPECT_EQ(TextAt(items, {0}, literal), L"x");
  EXPECT_EQ(TextAt(items, {0}, sub), L"$?$");
  EXPECT_EQ(name.GetValue(), L"");
  EXPECT_EQ(literal.GetValue(), L"'x'");
  EXPECT_EQ(sub.GetValue(), L"sub value");
  for (const CVariable* member : {static_cast<CVariable*>(&name), static_cast<CVariable*>(&literal),
                                  static_cast<CVariable*>(&value)})
    EXPECT_EQ(member->GetParsedText(), L"") << member->GetName(); // nested members too

  items.AppendElementFromMembers(false, L"T");
  for (const CVariable* member : {static_cast<CVariable*>(&name), static_cast<CVariable*>(&literal),
                                  static_cast<CVariable*>(&sub)})
    EXPECT_EQ(TextAt(items, {1}, *member), L"T") << member->GetName();
}

TEST_F(ListFilling, CommittingAnElementCommitsItsNestedElements) {
  AppendItem(L"a");
  AppendItem(L"b");
  AppendSub(L"x", true);
  AppendSub(L"y", true);
  EXPECT_EQ(TentativeKeys(sub), (std::vector<Indices>{{2, 0}, {2, 1}}));
  AppendItem(L"c");
  EXPECT_TRUE(TentativeKeys(sub).empty());
  EXPECT_TRUE(TentativeKeys(items).empty());
  sub.RemoveTentativeElements(); // nothing left to undo
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{2, 0}, {2, 1}}));

  AppendSub(L"z", true);
  AppendItem(L"d", true);
  items.CommitElement(At({3}));
  EXPECT_TRUE(TentativeKeys(items).empty());
  EXPECT_TRUE(TentativeKeys(sub).empty());
  EXPECT_EQ(TextAt(sub, {3, 2}, value), L"z");
}

// Undo takes back the tentative elements only, each with what is nested below it.
TEST_F(ListFilling, UndoKeepsPermanentElements) {
  AppendSub(L"a");       // [0,0]
  AppendItem(L"first");  // [0]
  AppendSub(L"b");       // [1,1]
  AppendSub(L"c", true); // [1,2]
  sub.SetParsedElementCount(3);
  sub.RemoveTentativeElements();
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{0, 0}, {1, 1}}));
  EXPECT_EQ(sub.GetParsedElementCount(), 0);

  AppendItem(L"second", true); // [1], holding [1,1]
  items.RemoveTentativeElements();
  EXPECT_EQ(Keys(items), (std::vector<Indices>{{0}}));
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{0, 0}}));
}

TEST_F(ListFilling, AttemptsUndoOnlyWhatTheyAppended) {
  AppendItem(L"kept");
  AppendItem(L"base", true);
  EXPECT_EQ(items.GetElements().find(At({1}))->first.tentative, CVariableZOPCategoryList::kBaseAttempt);

  std::int32_t outer = items.OpenAttempt();
  AppendItem(L"outer", true);
  EXPECT_EQ(items.GetElements().find(At({2}))->first.tentative, outer);
  std::int32_t inner = items.OpenAttempt();
  EXPECT_NE(inner, outer);
  AppendItem(L"inner", true);
  items.RemoveTentativeElements();
  EXPECT_EQ(Keys(items), (std::vector<Indices>{{0}, {1}, {2}}));
  EXPECT_EQ(items.OpenAttemptCount(), 1u);

  items.OpenAttempt();
  AppendItem(L"accepted", true);
  items.AcceptAttempt(); // handed to the outer attempt, still tentative
  EXPECT_EQ(TentativeKeys(items), (std::vector<Indices>{{1}, {2}, {3}}));
  items.RemoveTentativeElements();
  EXPECT_EQ(Keys(items), (std::vector<Indices>{{0}, {1}}));
  EXPECT_EQ(items.OpenAttemptCount(), 0u);

  items.OpenAttempt();
  AppendItem(L"committed", true);
  items.AcceptAttempt(); // the outermost attempt: permanent now
  EXPECT_EQ(TentativeKeys(items), (std::vector<Indices>{{1}}));
  items.RemoveTentativeElements(); // no attempt open: every logged tentative append
  EXPECT_EQ(Keys(items), (std::vector<Indices>{{0}, {2}}));
  EXPECT_EQ(TextAt(items, {2}, name), L"committed");
}

TEST(ListTypedArray, CopiesByMemberName) {
  CVariableZOPCategoryList source(L"array");
  CVariableZOPString sourceValue(L"VALUE");
  sourceValue.SetEntryIndex(0);
  sourceValue.CreateValue();
  source.GetMembers().Insert(sourceValue, L"");
  for (const wchar_t* text : {L"'a'", L"'bc'", L"''"})
    source.AppendElementFromMembers(false, text);

  struct Case {
    std::wstring memberName;
    bool strip;
    std::vector<std::wstring> texts; // "<none>": no entry in the record
  } cases[] = {
      {L"VALUE", true, {L"a", L"bc", L""}},
      {L"VALUE", false, {L"'a'", L"'bc'", L"''"}},
      {L"OTHER", true, {L"<none>", L"<none>", L"<none>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memberName);
    CVariableZOPCategoryList target(L"target");
    CVariableZOPString member(c.memberName);
    member.SetEntryIndex(7);
    member.CreateValue();
    target.GetMembers().Insert(member, L"");
    target.AppendElementFromMembers(false, L"old");
    target.AppendElementFromMembers(false, L"old");
    target.AppendElementFromMembers(false, L"old");
    target.AppendElementFromMembers(false, L"old");

    EXPECT_TRUE(target.AssignFromTypedArray(source, c.strip));
    ASSERT_EQ(Keys(target), (std::vector<Indices>{{0}, {1}, {2}}));
    std::vector<std::wstring> texts;
    for (const auto& [key, record] : target.GetElements()) {
      EXPECT_EQ(key.list, &target);
      const std::wstring* text = record.FindText(member);
      texts.push_back(text ? *text : L"<none>");
    }
    EXPECT_EQ(texts, c.texts);
  }

  CVariableZOPCategoryList empty(L"empty");
  EXPECT_TRUE(source.AssignFromTypedArray(empty, true));
  EXPECT_TRUE(source.GetElements().empty());
}

// Two nested lists under one element use the same indices: the tree holds both sets,
// and removing the element takes both along.
TEST_F(ListFilling, ElementTreeSpansSiblingNestedLists) {
  CVariableZOPCategoryList twin(L"TWIN");
  CVariableZOPString twinValue(L"TV");
  twin.SetEntryIndex(4);
  twinValue.SetEntryIndex(5);
  twinValue.CreateValue();
  twin.SetEnclosingList(&items);
  twin.GetMembers().Insert(twinValue, L"");
  items.GetMembers().Insert(twin, L"TWIN");

  AppendSub(L"a");
  AppendSub(L"b");
  twin.AppendElementFromMembers(false, L"t");
  twin.AppendElementFromMembers(false, L"u");
  AppendItem(L"first");
  AppendSub(L"c");
  AppendItem(L"second");
  EXPECT_EQ(Keys(twin), (std::vector<Indices>{{0, 0}, {0, 1}}));

  ElementTree tree;
  items.GetElementTree(At({0}), &tree);
  std::map<const CVariableZOPCategoryList*, int> perList;
  for (const auto& [key, record] : tree)
    ++perList[key.list];
  EXPECT_EQ(perList, (std::map<const CVariableZOPCategoryList*, int>{{&items, 1}, {&sub, 2}, {&twin, 2}}));

  EXPECT_TRUE(sub.EmptyList(At({1}))); // the children of [1] only
  EXPECT_EQ(Keys(sub), (std::vector<Indices>{{0, 0}, {0, 1}}));

  EXPECT_TRUE(items.EmptyList(At({5}))); // a top-level list goes whole
  EXPECT_TRUE(items.GetElements().empty());
  EXPECT_TRUE(sub.GetElements().empty());
  EXPECT_TRUE(twin.GetElements().empty());
}

} // namespace
} // namespace zop
