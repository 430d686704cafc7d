/*
 * Checks shortcut matching and VariableTable, which stores variables under keys of the form
 * origin@name and finds them by full key, plain name or shortcut. Variables passed to Add belong
 * to the table and its copies, while those entered through AddInstanceVariable or Replace stay
 * with the caller. A lookup fills a CachedIndex with a slot, and many tests follow such an index
 * through removal, re-entry and Clear, where it must never lead to another name's variable. Slots
 * are numbered in order of entry, whereas freeing and pairing members go in key order. The
 * fixture's owner supplies the origin for keys and the entity kind that selects the error id.
 */
#include "runtime/MessageIds.h"
#include "tests/support/Text.h"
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

// Tildes split a shortcut into parts that are searched from left to right. A first part without a
// leading colon has to begin the name, one with a colon may stand further in, and the last part
// has to end the name. For A~B against A:B:B, the first B is at index 2 and ends at 3, short of
// the length 5, so there is no match. For ab~ba against aba, ab is at 0 and ba at 1, which reaches
// the end.
TEST(Shortcut, Matching) {
  struct Case {
    std::u16string name, namePart;
    bool matches;
  } cases[] = {
      {u"V", u"V", true},
      {u"V", u"VV", false},          // a plain name matches only itself
      {u"A~B", u"A:X:B", true},
      {u"A~B", u"A:B:B", false},     // the first B after A is not at the end: no backtracking
      {u"A~B", u"XA:B", false},
      {u"X~C", u"X:B:C", true},
      {u":B:C", u"X:B:C", true},
      {u":B:C", u"X:B:CD", false},
      {u":A~:C", u"X:A:B:C", true},
      {u":A~:C", u"X:B:C", false},
      {u"~A~~B~", u"A:B", true},     // empty parts are dropped
      {u"~", u"anything", true},     // no parts match everything
      {u"ab~ba", u"aba", true},      // parts are substrings and may overlap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + u" / " + c.namePart);
    EXPECT_EQ(MatchesShortcut(c.name, c.namePart), c.matches);
  }
  // Splitting at the tildes gives five pieces, three of them empty; only A and B are kept.
  EXPECT_EQ(SplitShortcut(u"~A~~B~"), (std::vector<std::u16string>{u"A", u"B"}));
}

class VariableTableTest : public test::MessageFixture {
protected:
  void SetUp() override {
    MessageFixture::SetUp();
    // An absolute path contributes just its file name to a key, which is why the keys in these
    // tests begin with main.zop@.
    owner.filePath = u"C:/work/main.zop";
    table.SetOwner(&owner);
  }

  // The table takes ownership, so the returned pointer is valid only until the table lets the
  // variable go.
  CVariable* AddString(const std::u16string& key, const std::u16string& name) {
    auto variable = std::make_unique<CVariableZOPString>(name);
    variable->CreateValue();
    CVariable* raw = variable.get();
    table.Add(key, std::move(variable));
    return raw;
  }

  CVariable* Lookup(const std::u16string& name, CachedIndex& cached, bool& ambiguous) {
    return table.FindVariable(cached, ambiguous, name);
  }

  // Declared before the table, which holds a pointer to it, so that the owner is destroyed after
  // the table. Tests change its fields and the table sees the change on its next call.
  test::FakeOwner owner;
  VariableTable table;
};

// The origin is the file name for an absolute path, the whole path for a relative one, and the
// stream name when there is no path.
TEST_F(VariableTableTest, KeysFollowTheOwnersOrigin) {
  struct Case {
    std::u16string path, stream, key;
  } cases[] = {
      {u"C:/work/main.zop", u"", u"main.zop@V"},
      {u"sub/main.zop", u"", u"sub/main.zop@V"},
      {u"", u"S", u"S@V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    owner.filePath = c.path;
    owner.streamName = c.stream;
    // Emptying the table restarts the slot numbers, so each round expects its variable in slot 0.
    table.Clear();
    CVariable* v = AddString(c.key, u"V");
    EXPECT_EQ(table.MakeQualifiedKey(u"V"), c.key);
    CachedIndex cached;
    // Starts as true to prove that the lookup itself sets the flag to false.
    bool ambiguous = true;
    EXPECT_EQ(Lookup(u"V", cached, ambiguous), v);
    EXPECT_FALSE(ambiguous);
    EXPECT_EQ(cached.slot, 0);
  }
}

// The owner's key would be main.zop@V, which is not in the table, so the lookup falls back to
// comparing the part after the @ and finds V under lib.zpt. W took slot 0, hence slot 1 for V.
TEST_F(VariableTableTest, PlainNameFoundUnderAnotherEntityAndCached) {
  AddString(u"lib.zpt@W", u"W");
  CVariable* v = AddString(u"lib.zpt@V", u"V");
  CachedIndex cached;
  bool ambiguous = true;
  EXPECT_EQ(Lookup(u"V", cached, ambiguous), v);
  EXPECT_FALSE(ambiguous);
  EXPECT_EQ(cached.slot, 1);
  EXPECT_EQ(table.GetByIndex(cached), v);

  CachedIndex none;
  EXPECT_EQ(Lookup(u"X", none, ambiguous), nullptr);
  EXPECT_FALSE(ambiguous);
  // A miss leaves the index unset and reports no error; the caller decides whether an unknown name
  // matters.
  EXPECT_EQ(none.slot, -1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(VariableTableTest, AmbiguousShortcutReportsOnceByOwnerKind) {
  struct Case {
    EntityKind kind;
    int id;
  } cases[] = {{EntityKind::MainScript, msg::ERR_DECL_SCRIPT_VAR_7}, {EntityKind::MacroScript, msg::ERR_DECL_SCRIPT_VAR_7},
               {EntityKind::Pattern, msg::ERR_DECL_PATTERN_VAR_7}};
  CVariable* x = AddString(u"a.zop@X:B:C", u"X:B:C");
  AddString(u"b.zop@Y:B:C", u"Y:B:C");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    owner.kind = c.kind;
    // Errors add up over the rounds, so each one compares with the count before its own lookup.
    int errors = Errors();
    CachedIndex cached;
    bool ambiguous = false;
    // Two matches give null instead of the first one found, and the index stays unset so that a
    // later call cannot reuse an arbitrary choice.
    EXPECT_EQ(Lookup(u":B:C", cached, ambiguous), nullptr);
    EXPECT_TRUE(ambiguous);
    EXPECT_EQ(cached.slot, -1);
    EXPECT_EQ(Errors(), errors + 1);
    EXPECT_EQ(LastId(), c.id);
    // Output also restarts the capture, so each round searches only its own message.
    std::string text = Output();
    EXPECT_NE(text.find("Ambiguous variable shortcut :B:C"), std::string::npos) << text;
    EXPECT_NE(text.find("Variable name 1: X:B:C"), std::string::npos) << text;
    EXPECT_NE(text.find("Variable name 2: Y:B:C"), std::string::npos) << text;
  }

  CachedIndex cached;
  bool ambiguous = true;
  // X~C is unique because Y:B:C does not begin with X; a longer shortcut resolves the ambiguity.
  EXPECT_EQ(Lookup(u"X~C", cached, ambiguous), x);
  EXPECT_FALSE(ambiguous);
}

TEST_F(VariableTableTest, CachedIndexOfRemovedSlotFindsNothing) {
  CVariableZOPString member(u"INST:NAME");
  // The declared flag marks the variable as an instance member, which is what the removal
  // functions look for.
  member.SetDeclared(true);
  table.AddInstanceVariable(u"main.zop@INST:NAME", member);
  CachedIndex cached;
  ASSERT_EQ(table.Find(cached, u"main.zop@INST:NAME"), &member);
  table.RemoveInstanceVariables();
  // The index still names a slot, but that slot is now empty, so neither the key nor the index
  // finds anything.
  EXPECT_EQ(table.Find(cached, u"main.zop@INST:NAME"), nullptr);
  EXPECT_EQ(table.GetByIndex(cached), nullptr);
  bool ambiguous = true;
  EXPECT_EQ(Lookup(u"INST:NAME", cached, ambiguous), nullptr);
}

// After Clear the slot numbers start again: an old cached index must not pick up the
// variable that now sits in its slot.
TEST_F(VariableTableTest, CachedIndexFromBeforeClearIsIgnored) {
  // A gets slot 0 here. After Clear, B has slot 0, A slot 1 and A:X slot 2, so an old index
  // trusted for its number alone would return B.
  AddString(u"main.zop@A", u"A");
  CachedIndex cachedA, forPrefix;
  bool ambiguous;
  ASSERT_NE(Lookup(u"A", cachedA, ambiguous), nullptr);
  // A second copy of the old index, since the later Find brings cachedA up to date and the stale
  // state is needed again.
  forPrefix = cachedA;

  table.Clear();
  CVariable* b = AddString(u"main.zop@B", u"B");
  CVariable* a = AddString(u"main.zop@A", u"A");
  AddString(u"main.zop@A:X", u"A:X");
  EXPECT_EQ(table.GetByIndex(cachedA), nullptr);
  // Filled beforehand to show that CollectByPrefix empties the list even when it rejects the
  // index.
  std::vector<CVariable*> collected{b};
  table.CollectByPrefix(u"A", forPrefix, collected);
  EXPECT_TRUE(collected.empty());

  // A stale index does not block a lookup: the key is searched afresh and the index is rewritten
  // with slot 1.
  EXPECT_EQ(table.Find(cachedA, u"main.zop@A"), a);
  EXPECT_EQ(cachedA.slot, 1);
  CachedIndex stale = forPrefix;
  EXPECT_EQ(Lookup(u"A", stale, ambiguous), a);
  EXPECT_NE(Lookup(u"A", stale, ambiguous), b);
}

// Collecting starts after the cached slot. The slots are D:early 0, D 1, D:x 2, E 3 and D:y 4, so
// D:early is passed over although its name fits, and the result is in slot order.
TEST_F(VariableTableTest, CollectByPrefixTakesLaterSlots) {
  CachedIndex cached;
  AddString(u"main.zop@D:early", u"D:early");
  cached.slot = table.Add(u"main.zop@D", std::make_unique<CVariableZOPString>(u"D"));
  bool ambiguous;
  // The lookup makes the index valid for the present table contents; an outdated index would
  // collect nothing.
  ASSERT_NE(Lookup(u"D", cached, ambiguous), nullptr);
  CVariable* x = AddString(u"main.zop@D:x", u"D:x");
  AddString(u"main.zop@E", u"E");
  CVariable* y = AddString(u"main.zop@D:y", u"D:y");
  std::vector<CVariable*> collected;
  table.CollectByPrefix(u"D:", cached, collected);
  EXPECT_EQ(collected, (std::vector<CVariable*>{x, y}));
}

// The prefix has to be the whole name or be followed by a colon: INST takes INST and INST:NAME but
// not INSTX:NAME. It is compared at the start of the name, so OTHER:INST stays as well.
TEST_F(VariableTableTest, RemoveByPrefixTakesInstanceMembersOnly) {
  struct Entry {
    std::u16string key;
    bool declared, kept;
  } entries[] = {
      {u"main.zop@INST", true, false},
      {u"main.zop@INST:NAME", true, false},
      {u"main.zop@INST:LIST:VALUE", true, false},
      {u"main.zop@INSTX:NAME", true, true},
      {u"main.zop@OTHER:INST", true, true},
      {u"main.zop@INST:OWN", false, true}, // flagless entries stay
  };
  // Keeps the members alive, because the table does not own what AddInstanceVariable enters.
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
  // An empty prefix removes nothing; it must not be read as matching every name.
  table.RemoveByPrefix(u"");
  EXPECT_EQ(table.GetEntryCount(), std::size(entries));
  table.RemoveByPrefix(u"INST");
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.key);
    CachedIndex cached;
    EXPECT_EQ(table.Find(cached, e.key) != nullptr, e.kept);
  }
}

// A removed member entered again takes its old slot, so reloads do not grow the table; a
// cached index then finds the new member, and never another name's variable.
TEST_F(VariableTableTest, RemovedKeyEnteredAgainTakesItsOwnSlot) {
  // Two variables with the same name stand for a member that is created anew on reload.
  CVariableZOPString first(u"INST:A"), second(u"INST:A"), other(u"INST:B");
  for (CVariableZOPString* member : {&first, &second, &other})
    member->SetDeclared(true);
  table.AddInstanceVariable(u"main.zop@INST:A", first);
  CachedIndex cachedA;
  ASSERT_EQ(table.Find(cachedA, u"main.zop@INST:A"), &first);
  table.RemoveByPrefix(u"INST");
  EXPECT_EQ(table.GetByIndex(cachedA), nullptr);

  // Entered while the slot of INST:A is vacant. It must get a slot of its own, or the old index
  // for A would find B.
  table.AddInstanceVariable(u"main.zop@INST:B", other);
  CachedIndex cachedB;
  EXPECT_EQ(table.Find(cachedB, u"main.zop@INST:B"), &other);
  EXPECT_NE(cachedB.slot, cachedA.slot);
  EXPECT_EQ(table.GetByIndex(cachedA), nullptr);

  // The rounds enter second, first and second again, so second is the one found at the end. The
  // slot count stays at 2, one for each name, however often A is entered.
  for (int reload = 0; reload < 3; ++reload) {
    table.RemoveByPrefix(u"INST:A");
    table.AddInstanceVariable(u"main.zop@INST:A", reload % 2 ? first : second);
  }
  EXPECT_EQ(table.GetByIndex(cachedA), &second);
  EXPECT_EQ(table.GetSlotCount(), 2);
  EXPECT_EQ(table.Find(cachedB, u"main.zop@INST:B"), &other);
}

// Replace hands the old variable to the caller still alive, so pointers to it stay usable until
// the caller drops it.
TEST_F(VariableTableTest, ReplaceHandsBackTheOwnedVariable) {
  std::vector<std::u16string> log;
  table.Add(u"main.zop@T", std::make_unique<test::LoggingVariable>(u"T", log));
  CVariableZOPString member(u"T");
  member.SetDeclared(true);
  std::shared_ptr<CVariable> previous = table.Replace(u"main.zop@T", member);
  ASSERT_NE(previous, nullptr);
  CachedIndex cached;
  EXPECT_EQ(table.Find(cached, u"main.zop@T"), &member);
  EXPECT_TRUE(log.empty());
  previous.reset();
  // The destructor logs only the deletion, so the release entry shows that the value is released
  // first when the last holder lets go.
  EXPECT_EQ(log, (std::vector<std::u16string>{u"release T", u"delete T"}));
  // A key that is not in the table has no previous variable to return.
  EXPECT_EQ(table.Replace(u"main.zop@absent", member), nullptr);
}

TEST_F(VariableTableTest, ClearFreesOwnedOnceInKeyOrderAndKeepsInstanceVariables) {
  // The variables keep a reference to this log, and the table outlives the test body, so the owned
  // ones have to be freed before the test ends.
  std::vector<std::u16string> log;
  for (const char16_t* name : {u"c", u"a", u"b"})
    table.Add(std::u16string(u"main.zop@") + name, std::make_unique<test::LoggingVariable>(name, log));
  test::LoggingVariable member(u"m", log);
  member.SetDeclared(true);
  table.AddInstanceVariable(u"main.zop@m", member);

  table.Clear();
  // Entered as c, a, b but freed as a, b, c. The member m leaves no entry, since clearing the
  // table only forgets it.
  EXPECT_EQ(log, (std::vector<std::u16string>{u"release a", u"delete a", u"release b", u"delete b",
                                            u"release c", u"delete c"}));
  EXPECT_EQ(table.GetEntryCount(), 0u);
  EXPECT_EQ(table.GetSlotCount(), 0);
  // Clearing an empty table frees nothing again: the log stays at six entries, two for each of the
  // three owned variables.
  table.Clear();
  EXPECT_EQ(log.size(), 6u);
  EXPECT_EQ(member.GetValue(), u""); // alive: still readable
}

// Copies of a table (entity copies) share its variables: each is freed once, when the
// last table lets go, whichever that is.
TEST_F(VariableTableTest, CopiesShareVariablesUntilTheLastLetsGo) {
  std::vector<std::u16string> log;
  for (const char16_t* name : {u"x", u"y", u"z"})
    table.Add(std::u16string(u"main.zop@") + name, std::make_unique<test::LoggingVariable>(name, log));
  {
    VariableTable copy(table);
    // Covers assignment next to the copy constructor, as both have to share the variables.
    VariableTable assigned;
    assigned = table;
    CachedIndex cached;
    CVariable* y = table.Find(cached, u"main.zop@y");
    EXPECT_EQ(copy.GetByIndex(cached), y); // same slots, same generation
    table.Clear();
    copy.Clear();
    // Two of the three tables are empty by now, but the assigned one still holds the variables.
    EXPECT_TRUE(log.empty());
  } // the assigned copy lets go when it is destroyed
  EXPECT_EQ(log, (std::vector<std::u16string>{u"release x", u"delete x", u"release y", u"delete y",
                                            u"release z", u"delete z"}));
}

TEST_F(VariableTableTest, AssignInstanceMembersPairsByKeyOrder) {
  struct Member {
    std::u16string name;
    VariableKind kind;
  };
  // Enters an instance and its members under keys that begin with the instance's name. Each
  // member's value is its own name, so a copied value shows where it came from.
  auto addInstance = [&](const std::u16string& instance, std::vector<Member> members) {
    auto root = std::make_unique<CVariableZOPTypeInstance>(instance, u"T");
    CVariable* raw = root.get();
    table.Add(u"main.zop@" + instance, std::move(root));
    for (const Member& m : members) {
      std::unique_ptr<CVariable> v;
      if (m.kind == VariableKind::Integer)
        v = std::make_unique<CVariableZOPInteger>(m.name);
      else
        v = std::make_unique<CVariableZOPString>(m.name);
      v->CreateValue();
      v->SetValue(m.name);
      table.Add(u"main.zop@" + m.name, std::move(v));
    }
    return raw;
  };
  CVariable* a = addInstance(u"A", {{u"A:one", VariableKind::String}, {u"A:two", VariableKind::Integer}});
  CVariable* b = addInstance(u"B", {{u"B:one", VariableKind::String}, {u"B:two", VariableKind::Integer}});
  CVariable* c = addInstance(u"C", {{u"C:one", VariableKind::String}});
  CVariable* d = addInstance(u"D", {{u"D:one", VariableKind::String}, {u"D:two", VariableKind::String}});

  // Sorted by key, A:one is paired with B:one and A:two with B:two; the names after the colon
  // decide the pairing only through that order.
  EXPECT_TRUE(table.AssignInstanceMembers(*a, *b, nullptr));
  CachedIndex one, two;
  EXPECT_EQ(table.Find(one, u"main.zop@A:one")->GetValue(), u"B:one");
  EXPECT_EQ(table.Find(two, u"main.zop@A:two")->GetValue(), u"B:two");
  EXPECT_EQ(Errors(), 0);

  EXPECT_FALSE(table.AssignInstanceMembers(*a, *c, nullptr)); // count
  EXPECT_EQ(LastId(), msg::ERR_DECL_SCRIPT_VAR_9);
  owner.kind = EntityKind::MacroPattern;
  EXPECT_FALSE(table.AssignInstanceMembers(*a, *d, nullptr)); // kind of the second pair
  EXPECT_EQ(LastId(), msg::ERR_DECL_PATTERN_VAR_9);
  EXPECT_EQ(Errors(), 2);
  // Pairs are copied one at a time and not undone: D:one was already assigned when the second
  // pair, Integer against String, failed.
  EXPECT_EQ(table.Find(one, u"main.zop@A:one")->GetValue(), u"D:one"); // first pair stays
}

TEST_F(VariableTableTest, TypeVariablesAndSchemas) {
  test::ScopedSchemaFactory factory;
  auto addType = [&](const std::u16string& name, const std::u16string& schemaName) {
    auto type = std::make_unique<CVariableZOPType>(name);
    type->CreateValue();
    static_cast<test::FakeTypeSchema*>(type->GetTypeSchema())->name = schemaName;
    CVariable* raw = type.get();
    table.Add(table.MakeQualifiedKey(name), std::move(type));
    return raw;
  };
  // The two names cross on purpose: the variable Address has the schema lib::Address, and the
  // variable Other has the schema Address.
  CVariable* address = addType(u"Address", u"lib::Address");
  addType(u"Other", u"Address");

  CachedIndex cached;
  VariableKind kind = VariableKind::Unknown;
  CVariable* found = nullptr;
  EXPECT_TRUE(table.FindTypeVariable(cached, kind, found, u"Address"));
  EXPECT_EQ(found, address);
  // Finding a type by name gives the kind TypeInstance, the kind of a variable declared with that
  // type.
  EXPECT_EQ(kind, VariableKind::TypeInstance);
  CachedIndex missing;
  // A miss also resets both outputs, so the results of the previous lookup do not linger.
  EXPECT_FALSE(table.FindTypeVariable(missing, kind, found, u"Nothing"));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(kind, VariableKind::Unknown);

  EXPECT_EQ(table.FindTypeSchema(u"Address"), address); // first in key order, qualifier cut
  // Counting compares the full schema name, so only Other counts for Address; with the qualifier
  // cut the result would be 2.
  EXPECT_EQ(table.CountByTypeSchemaName(u"Address"), 1);
  EXPECT_EQ(table.CountByTypeSchemaName(u"lib::Address"), 1);
}

} // namespace
} // namespace zop
