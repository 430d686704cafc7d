#include "runtime/MessageIds.h"
#include "tests/variables/VariableTestSupport.h"
#include "variables/ElementaryVariables.h"
#include "variables/TypeVariables.h"
#include "variables/VariableShortcut.h"
#include "variables/VariableTable.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace zop {
namespace {

TEST(Shortcut, Matching) {
  struct Case {
    std::wstring name, namePart;
    bool matches;
  } cases[] = {
      {L"V", L"V", true},
      {L"V", L"VV", false},          // a plain name matches only itself
      {L"A~B", L"A:X:B", true},
      {L"A~B", L"A:B:B", false},     // the first B after A is not at the end: no backtracking
      {L"A~B", L"XA:B", false},
      {L"X~C", L"X:B:C", true},
      {L":B:C", L"X:B:C", true},
      {L":B:C", L"X:B:CD", false},
      {L":A~:C", L"X:A:B:C", true},
      {L":A~:C", L"X:B:C", false},
      {L"~A~~B~", L"A:B", true},     // empty parts are dropped
      {L"~", L"anything", true},     // no parts match everything
      {L"ab~ba", L"aba", true},      // parts are substrings and may overlap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + L" / " + c.namePart);
    EXPECT_EQ(MatchesShortcut(c.name, c.namePart), c.matches);
  }
  EXPECT_EQ(SplitShortcut(L"~A~~B~"), (std::vector<std::wstring>{L"A", L"B"}));
}

class VariableTableTest : public test::MessageFixture {
protected:
  void SetUp() override {
    MessageFixture::SetUp();
    owner.filePath = L"C:/work/main.zop";
    table.SetOwner(&owner);
  }

  CVariable* AddString(const std::wstring& key, const std::wstring& name) {
    auto variable = std::make_unique<CVariableZOPString>(name);
    variable->CreateValue();
    CVariable* raw = variable.get();
    table.Add(key, std::move(variable));
    return raw;
  }

  CVariable* Lookup(const std::wstring& name, CachedIndex& cached, bool& ambiguous) {
    return table.FindVariable(cached, ambiguous, name);
  }

  test::FakeOwner owner;
  VariableTable table;
};

TEST_F(VariableTableTest, KeysFollowTheOwnersOrigin) {
  struct Case {
    std::wstring path, stream, key;
  } cases[] = {
      {L"C:/work/main.zop", L"", L"main.zop@V"},
      {L"sub/main.zop", L"", L"sub/main.zop@V"},
      {L"", L"S", L"S@V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    owner.filePath = c.path;
    owner.streamName = c.stream;
    table.Clear();
    CVariable* v = AddString(c.key, L"V");
    EXPECT_EQ(table.MakeQualifiedKey(L"V"), c.key);
    CachedIndex cached;
    bool ambiguous = true;
    EXPECT_EQ(Lookup(L"V", cached, ambiguous), v);
    EXPECT_FALSE(ambiguous);
    EXPECT_EQ(cached.slot, 0);
  }
}

TEST_F(VariableTableTest, PlainNameFoundUnderAnotherEntityAndCached) {
  AddString(L"lib.zpt@W", L"W");
  CVariable* v = AddString(L"lib.zpt@V", L"V");
  CachedIndex cached;
  bool ambiguous = true;
  EXPECT_EQ(Lookup(L"V", cached, ambiguous), v);
  EXPECT_FALSE(ambiguous);
  EXPECT_EQ(cached.slot, 1);
  EXPECT_EQ(table.GetByIndex(cached), v);

  CachedIndex none;
  EXPECT_EQ(Lookup(L"X", none, ambiguous), nullptr);
  EXPECT_FALSE(ambiguous);
  EXPECT_EQ(none.slot, -1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(VariableTableTest, AmbiguousShortcutReportsOnceByOwnerKind) {
  struct Case {
    EntityKind kind;
    int id;
  } cases[] = {{EntityKind::MainScript, msg::ERR_DECL_SCRIPT_VAR_7}, {EntityKind::MacroScript, msg::ERR_DECL_SCRIPT_VAR_7},
               {EntityKind::Pattern, msg::ERR_DECL_PATTERN_VAR_7}};
  CVariable* x = AddString(L"a.zop@X:B:C", L"X:B:C");
  AddString(L"b.zop@Y:B:C", L"Y:B:C");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    owner.kind = c.kind;
    int errors = Errors();
    CachedIndex cached;
    bool ambiguous = false;
    EXPECT_EQ(Lookup(L":B:C", cached, ambiguous), nullptr);
    EXPECT_TRUE(ambiguous);
    EXPECT_EQ(cached.slot, -1);
    EXPECT_EQ(Errors(), errors + 1);
    EXPECT_EQ(LastId(), c.id);
    std::string text = Output();
    EXPECT_NE(text.find("Ambiguous variable shortcut :B:C"), std::string::npos) << text;
    EXPECT_NE(text.find("Variable name 1: X:B:C"), std::string::npos) << text;
    EXPECT_NE(text.find("Variable name 2: Y:B:C"), std::string::npos) << text;
  }

  CachedIndex cached;
  bool ambiguous = true;
  EXPECT_EQ(Lookup(L"X~C", cached, ambiguous), x);
  EXPECT_FALSE(ambiguous);
}

TEST_F(VariableTableTest, CachedIndexOfRemovedSlotFindsNothing) {
  CVariableZOPString member(L"INST:NAME");
  member.SetDeclared(true);
  table.AddInstanceVariable(L"main.zop@INST:NAME", member);
  CachedIndex cached;
  ASSERT_EQ(table.Find(cached, L"main.zop@INST:NAME"), &member);
  table.RemoveInstanceVariables();
  EXPECT_EQ(table.Find(cached, L"main.zop@INST:NAME"), nullptr);
  EXPECT_EQ(table.GetByIndex(cached), nullptr);
  bool ambiguous = true;
  EXPECT_EQ(Lookup(L"INST:NAME", cached, ambiguous), nullptr);
}

// After Clear the slot numbers start again: an old cached index must not pick up the
// variable that now sits in its slot.
TEST_F(VariableTableTest, CachedIndexFromBeforeClearIsIgnored) {
  AddString(L"main.zop@A", L"A");
  CachedIndex cachedA, forPrefix;
  bool ambiguous;
  ASSERT_NE(Lookup(L"A", cachedA, ambiguous), nullptr);
  forPrefix = cachedA;

  table.Clear();
  CVariable* b = AddString(L"main.zop@B", L"B");
  CVariable* a = AddString(L"main.zop@A", L"A");
  AddString(L"main.zop@A:X", L"A:X");
  EXPECT_EQ(table.GetByIndex(cachedA), nullptr);
  std::vector<CVariable*> collected{b};
  table.CollectByPrefix(L"A", forPrefix, collected);
  EXPECT_TRUE(collected.empty());

  EXPECT_EQ(table.Find(cachedA, L"main.zop@A"), a);
  EXPECT_EQ(cachedA.slot, 1);
  CachedIndex stale = forPrefix;
  EXPECT_EQ(Lookup(L"A", stale, ambiguous), a);
  EXPECT_NE(Lookup(L"A", stale, ambiguous), b);
}

TEST_F(VariableTableTest, CollectByPrefixTakesLaterSlots) {
  CachedIndex cached;
  AddString(L"main.zop@D:early", L"D:early");
  cached.slot = table.Add(L"main.zop@D", std::make_unique<CVariableZOPString>(L"D"));
  bool ambiguous;
  ASSERT_NE(Lookup(L"D", cached, ambiguous), nullptr);
  CVariable* x = AddString(L"main.zop@D:x", L"D:x");
  AddString(L"main.zop@E", L"E");
  CVariable* y = AddString(L"main.zop@D:y", L"D:y");
  std::vector<CVariable*> collected;
  table.CollectByPrefix(L"D:", cached, collected);
  EXPECT_EQ(collected, (std::vector<CVariable*>{x, y}));
}

TEST_F(VariableTableTest, RemoveByPrefixTakesInstanceMembersOnly) {
  struct Entry {
    std::wstring key;
    bool declared, kept;
  } entries[] = {
      {L"main.zop@INST", true, false},
      {L"main.zop@INST:NAME", true, false},
      {L"main.zop@INST:LIST:VALUE", true, false},
      {L"main.zop@INSTX:NAME", true, true},
      {L"main.zop@OTHER:INST", true, true},
      {L"main.zop@INST:OWN", false, true}, // flagless entries stay
  };
  std::vector<std::unique_ptr<CVariableZOPString>> members;
  for (const Entry& e : entries) {
    if (e.declared) {
      members.push_back(std::make_unique<CVariableZOPString>(e.key));
      members.back()->SetDeclared(true);
      table.AddInstanceVariable(e.key, *members.back());
    } else {
      AddString(e.key, e.key);
    }
  }
  table.RemoveByPrefix(L"");
  EXPECT_EQ(table.GetEntryCount(), std::size(entries));
  table.RemoveByPrefix(L"INST");
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.key);
    CachedIndex cached;
    EXPECT_EQ(table.Find(cached, e.key) != nullptr, e.kept);
  }
}

TEST_F(VariableTableTest, ReplaceHandsBackTheOwnedVariable) {
  std::vector<std::wstring> log;
  table.Add(L"main.zop@T", std::make_unique<test::LoggingVariable>(L"T", log));
  CVariableZOPString member(L"T");
  member.SetDeclared(true);
  std::shared_ptr<CVariable> previous = table.Replace(L"main.zop@T", member);
  ASSERT_NE(previous, nullptr);
  CachedIndex cached;
  EXPECT_EQ(table.Find(cached, L"main.zop@T"), &member);
  EXPECT_TRUE(log.empty());
  previous.reset();
  EXPECT_EQ(log, (std::vector<std::wstring>{L"release T", L"delete T"}));
  EXPECT_EQ(table.Replace(L"main.zop@absent", member), nullptr);
}

TEST_F(VariableTableTest, ClearFreesOwnedOnceInKeyOrderAndKeepsInstanceVariables) {
  std::vector<std::wstring> log;
  for (const wchar_t* name : {L"c", L"a", L"b"})
    table.Add(std::wstring(L"main.zop@") + name, std::make_unique<test::LoggingVariable>(name, log));
  test::LoggingVariable member(L"m", log);
  member.SetDeclared(true);
  table.AddInstanceVariable(L"main.zop@m", member);

  table.Clear();
  EXPECT_EQ(log, (std::vector<std::wstring>{L"release a", L"delete a", L"release b", L"delete b",
                                            L"release c", L"delete c"}));
  EXPECT_EQ(table.GetEntryCount(), 0u);
  EXPECT_EQ(table.GetSlotCount(), 0);
  table.Clear();
  EXPECT_EQ(log.size(), 6u);
  EXPECT_EQ(member.GetValue(), L""); // alive: still readable
}

// Copies of a table (entity copies) share its variables: each is freed once, when the
// last table lets go, whichever that is.
TEST_F(VariableTableTest, CopiesShareVariablesUntilTheLastLetsGo) {
  std::vector<std::wstring> log;
  for (const wchar_t* name : {L"x", L"y", L"z"})
    table.Add(std::wstring(L"main.zop@") + name, std::make_unique<test::LoggingVariable>(name, log));
  {
    VariableTable copy(table);
    VariableTable assigned;
    assigned = table;
    CachedIndex cached;
    CVariable* y = table.Find(cached, L"main.zop@y");
    EXPECT_EQ(copy.GetByIndex(cached), y); // same slots, same generation
    table.Clear();
    copy.Clear();
    EXPECT_TRUE(log.empty());
  } // the assigned copy lets go when it is destroyed
  EXPECT_EQ(log, (std::vector<std::wstring>{L"release x", L"delete x", L"release y", L"delete y",
                                            L"release z", L"delete z"}));
}

TEST_F(VariableTableTest, AssignInstanceMembersPairsByKeyOrder) {
  struct Member {
    std::wstring name;
    VariableKind kind;
  };
  auto addInstance = [&](const std::wstring& instance, std::vector<Member> members) {
    auto root = std::make_unique<CVariableZOPTypeInstance>(instance, L"T");
    CVariable* raw = root.get();
    table.Add(L"main.zop@" + instance, std::move(root));
    for (const Member& m : members) {
      std::unique_ptr<CVariable> v;
      if (m.kind == VariableKind::Integer)
        v = std::make_unique<CVariableZOPInteger>(m.name);
      else
        v = std::make_unique<CVariableZOPString>(m.name);
      v->CreateValue();
      v->SetValue(m.name);
      table.Add(L"main.zop@" + m.name, std::move(v));
    }
    return raw;
  };
  CVariable* a = addInstance(L"A", {{L"A:one", VariableKind::String}, {L"A:two", VariableKind::Integer}});
  CVariable* b = addInstance(L"B", {{L"B:one", VariableKind::String}, {L"B:two", VariableKind::Integer}});
  CVariable* c = addInstance(L"C", {{L"C:one", VariableKind::String}});
  CVariable* d = addInstance(L"D", {{L"D:one", VariableKind::String}, {L"D:two", VariableKind::String}});

  EXPECT_TRUE(table.AssignInstanceMembers(*a, *b, nullptr));
  CachedIndex one, two;
  EXPECT_EQ(table.Find(one, L"main.zop@A:one")->GetValue(), L"B:one");
  EXPECT_EQ(table.Find(two, L"main.zop@A:two")->GetValue(), L"B:two");
  EXPECT_EQ(Errors(), 0);

  EXPECT_FALSE(table.AssignInstanceMembers(*a, *c, nullptr)); // count
  EXPECT_EQ(LastId(), msg::ERR_DECL_SCRIPT_VAR_9);
  owner.kind = EntityKind::MacroPattern;
  EXPECT_FALSE(table.AssignInstanceMembers(*a, *d, nullptr)); // kind of the second pair
  EXPECT_EQ(LastId(), msg::ERR_DECL_PATTERN_VAR_9);
  EXPECT_EQ(Errors(), 2);
  EXPECT_EQ(table.Find(one, L"main.zop@A:one")->GetValue(), L"D:one"); // first pair stays
}

TEST_F(VariableTableTest, TypeVariablesAndSchemas) {
  test::ScopedSchemaFactory factory;
  auto addType = [&](const std::wstring& name, const std::wstring& schemaName) {
    auto type = std::make_unique<CVariableZOPType>(name);
    type->CreateValue();
    static_cast<test::FakeTypeSchema*>(type->GetTypeSchema())->name = schemaName;
    CVariable* raw = type.get();
    table.Add(table.MakeQualifiedKey(name), std::move(type));
    return raw;
  };
  CVariable* address = addType(L"Address", L"lib::Address");
  addType(L"Other", L"Address");

  CachedIndex cached;
  VariableKind kind = VariableKind::Unknown;
  CVariable* found = nullptr;
  EXPECT_TRUE(table.FindTypeVariable(cached, kind, found, L"Address"));
  EXPECT_EQ(found, address);
  EXPECT_EQ(kind, VariableKind::TypeInstance);
  CachedIndex missing;
  EXPECT_FALSE(table.FindTypeVariable(missing, kind, found, L"Nothing"));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(kind, VariableKind::Unknown);

  EXPECT_EQ(table.FindTypeSchema(L"Address"), address); // first in key order, qualifier cut
  EXPECT_EQ(table.CountByTypeSchemaName(L"Address"), 1);
  EXPECT_EQ(table.CountByTypeSchemaName(L"lib::Address"), 1);
}

} // namespace
} // namespace zop
