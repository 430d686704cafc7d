/*
 * Builds instances from declared item trees and inspects the flat list of entries that results, in
 * which a category takes one entry at its begin and one at its end. The tests read variables by
 * their index in that list, so the indices follow from the shape of the tree, group ends included.
 * Names, list membership, type labels, error reports, prefix renaming and memory use are checked
 * on top of this. A declaration must be added before an instance is built, and building again
 * replaces the variables of the previous build.
 */
#include "runtime/MessageIds.h"
#include "tests/support/AllocatedBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "tests/types/TypeItemBuilder.h"
#include "tests/variables/VariableTestSupport.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"

#include <gtest/gtest.h>
#include <optional>

namespace zop {
namespace {

using namespace test;

// ::T = ::SEQUENCE{ n::INTEGER items::LIST{ s::STRING inner::LIST{ t::STRING } } }
TypeItem Nested() {
  // Six variables in nine entries: root 0, n 1, items 2, s 3, inner 4, t 5, then the ends of
  // inner, items and the root at 6, 7 and 8. Several tests below rely on these indices.
  return Sequence(u"", {Element(u"n", VariableKind::Integer),
                        List(u"items", {Element(u"s", VariableKind::String),
                                        List(u"inner", {Element(u"t", VariableKind::String)})})});
}

class Instances : public MessageFixture {
protected:
  void Declare(TypeItem root) {
    schema.SetName(u"T");
    schema.AddDeclaration(Declaration(u"T", std::move(root)));
  }

  // Names of the entries that are no group ends.
  std::vector<std::u16string> Names() const {
    // An end entry bears the same name as its category, so counting it would list the category
    // twice.
    std::vector<std::u16string> names;
    for (const InstanceEntry& entry : schema.GetInstanceEntries())
      if (entry.marker != EntryMarker::GroupEnd)
        names.push_back(entry.variable->GetName());
    return names;
  }

  // The index counts group ends too, so it is not a position in Names(). An index out of range
  // throws through at() instead of reading past the list.
  CVariable& At(std::size_t index) const { return *schema.GetInstanceEntries().at(index).variable; }

  CTypeSchema schema;
};

TEST_F(Instances, EntriesInDeclarationOrder) {
  Declare(Nested());
  ASSERT_TRUE(schema.CreateInstance(u"I"));
  std::vector<std::pair<std::int32_t, EntryMarker>> shape;
  for (const InstanceEntry& entry : schema.GetInstanceEntries())
    shape.emplace_back(entry.group, entry.marker);
  using enum EntryMarker;
  // The number is the nesting depth, and a group's begin and end carry the depth outside the
  // group: items is 2 at both ends while its content s is 3.
  EXPECT_EQ(shape, (std::vector<std::pair<std::int32_t, EntryMarker>>{
                       {1, GroupBegin}, {2, Single}, {2, GroupBegin}, {3, Single}, {3, GroupBegin},
                       {4, Single}, {3, GroupEnd}, {2, GroupEnd}, {1, GroupEnd}}));
  // A category knows the range it spans, both ends included: items begins at entry 2 and ends at
  // entry 7.
  EXPECT_EQ(std::make_pair(At(2).GetFirstIndex(), At(2).GetLastIndex()), std::make_pair(2, 7));
  EXPECT_EQ(At(7).GetName(), u"I:items");
  EXPECT_EQ(schema.GetRootVariable(), &At(0));

  const TypeItem& root = *schema.GetDeclarations()[0].rootItem;
  // The items of the declaration point at the variables of the current instance, at the root as
  // well as three levels down.
  EXPECT_EQ(root.boundVariable, &At(0));
  EXPECT_EQ(root.children[1].children[1].children[0].boundVariable, &At(5));
}

TEST_F(Instances, NamesWithAndWithoutInstanceName) {
  struct Case {
    // No value selects BuildInstance, a value selects CreateInstance; an empty instance name must
    // give the same names as none.
    std::optional<std::u16string> instanceName;
    std::vector<std::u16string> names;
  };
  const Case cases[] = {
      {u"I", {u"I", u"I:n", u"I:items", u"I:items:s", u"I:items:inner", u"I:items:inner:t"}},
      {std::nullopt, {u"0", u":n", u":items", u":items:s", u":items:inner", u":items:inner:t"}},
      {u"", {u"0", u":n", u":items", u":items:s", u":items:inner", u":items:inner:t"}},
  };
  for (const Case& c : cases) {
    CTypeSchema fresh;
    fresh.AddDeclaration(Declaration(u"T", Nested()));
    // The schema is replaced as a whole, so each case starts with a single declaration and no
    // earlier instance.
    schema = fresh;
    ASSERT_TRUE(c.instanceName ? schema.CreateInstance(*c.instanceName) : schema.BuildInstance());
    EXPECT_EQ(Names(), c.names) << (c.instanceName ? "named" : "unnamed");
  }
}

TEST_F(Instances, UnnamedItemsAddNothingAndAreNamedByIndex) {
  Declare(Sequence(u"", {Element(u"", VariableKind::Integer),
                         Sequence(u"", {Element(u"a", VariableKind::Integer)}), Literal(u"'x'")}));
  ASSERT_TRUE(schema.CreateInstance(u"I"));
  // An unnamed item takes its entry index as its name: the literal is 5 because entry 4 is the end
  // of the unnamed sequence. The sequence also adds no part to the names below it, which makes its
  // element I:a, not I:2:a.
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"I", u"1", u"2", u"I:a", u"5"}));
}

TEST_F(Instances, RegistrationPlacesListMembers) {
  Declare(Nested());
  ASSERT_TRUE(schema.CreateInstance(u"I"));
  auto& items = static_cast<CVariableZOPCategoryList&>(At(2));
  auto& inner = static_cast<CVariableZOPCategoryList&>(At(4));

  // Only 0, 1 and 2 are registered at the top; the entries inside items belong to their lists and
  // are left out.
  std::vector<std::int32_t> top;
  for (const auto& [index, variable] : schema.GetNamedInstances())
    top.push_back(index);
  EXPECT_EQ(top, (std::vector<std::int32_t>{0, 1, 2}));

  struct Placement {
    std::size_t entry;
    std::int32_t code;
    CVariable* parent;
  };
  // The root and n get code 0. The outer list gets 3, the list inside a list 1, and plain elements
  // inside a list 2. The parent is the nearest enclosing list and not the root category.
  for (const Placement& p : {Placement{0, 0, nullptr}, Placement{1, 0, nullptr}, Placement{2, 3, nullptr},
                             Placement{3, 2, &items}, Placement{4, 1, &items}, Placement{5, 2, &inner}}) {
    EXPECT_EQ(At(p.entry).GetPlacementCode(), p.code) << p.entry;
    EXPECT_EQ(At(p.entry).GetParent(), p.parent) << p.entry;
    EXPECT_EQ(At(p.entry).GetEntryIndex(), static_cast<std::int32_t>(p.entry));
  }
  EXPECT_EQ(items.GetMembers().size(), 2u);
  EXPECT_TRUE(items.GetMembers().Contains(inner));
  EXPECT_TRUE(inner.GetMembers().Contains(At(5)));
}

TEST_F(Instances, HasNamedVariables) {
  struct Case {
    TypeItem root;
    bool named;
  };
  const Case cases[] = {
      {Sequence(u"", {Element(u"", VariableKind::Integer), Literal(u"'x'")}), false},
      {Sequence(u"", {Element(u"", VariableKind::Integer), Element(u"x", VariableKind::Integer)}), true},
  };
  for (const Case& c : cases) {
    CTypeSchema fresh;
    fresh.AddDeclaration(Declaration(u"T", c.root));
    // Before an instance exists the answer is false, even for the tree that declares x.
    EXPECT_FALSE(fresh.HasNamedVariables());
    ASSERT_TRUE(fresh.BuildInstance());
    EXPECT_EQ(fresh.HasNamedVariables(), c.named);
  }
}

TEST_F(Instances, VariablesCarryTheirItems) {
  // Built directly as a recursion category, a form the check would otherwise have to produce, so
  // that building can be tested without running the check.
  TypeItem recursion = Category(VariableKind::Recursion, u"r", {Element(u"y", VariableKind::Integer)});
  recursion.typeGroup.value = u"U";
  Declare(Sequence(u"", {Literal(u"\"a\"", true), Literal(u"'b'"),
                         Category(VariableKind::Sequence, u"e", {Element(u"v", VariableKind::Integer)}, u"Entry"),
                         recursion, SubtypeReference(u"back", u"T")}));
  // Entry indices used below: root 0, the literals 1 and 2, e 3 with v at 4 and its end at 5, r 6
  // with y at 7 and its end at 8, back 9.
  ASSERT_TRUE(schema.BuildInstance());

  EXPECT_EQ(At(0).GetItemLabel(), u"T"); // the root bears the type's name
  // Building also writes the type's name into the root item of the declaration itself, not only
  // into the variable.
  EXPECT_EQ(schema.GetDeclarations()[0].rootItem->originTypeName, u"T");
  EXPECT_EQ(At(1).GetItemCode(), TypeItemCode::LiteralStrict);
  // The quotes stay part of a literal's value.
  EXPECT_EQ(At(1).GetValue(), u"\"a\"");
  EXPECT_TRUE(At(1).HasLiteralFlag());
  EXPECT_EQ(At(2).GetItemCode(), TypeItemCode::LiteralWeak);
  EXPECT_FALSE(At(2).HasLiteralFlag());
  EXPECT_EQ(At(3).GetItemLabel(), u"Entry");
  EXPECT_EQ(At(6).GetItemCode(), TypeItemCode::Recursion);
  EXPECT_EQ(At(6).GetValue(), u"U");
  EXPECT_EQ(At(9).GetItemCode(), TypeItemCode::RecursionIdentifier);
  EXPECT_EQ(At(9).GetName(), u":back");
}

TEST_F(Instances, ListTakesTheTypeNameOfItsOnlyElement) {
  TypeItem entry = Category(VariableKind::Sequence, u"entry", {Element(u"k", VariableKind::String)}, u"Entry");
  // Two elements, so the list takes no type name although the first one has an origin. In plain
  // the single element has no origin, and in outer the single element is itself a list without
  // one.
  TypeItem two = List(u"two", {entry, Element(u"w", VariableKind::String)});
  TypeItem plain = List(u"plain", {Sequence(u"p", {Element(u"k", VariableKind::String)})});
  Declare(Sequence(u"", {List(u"entries", {entry, }), two, plain,
                         List(u"outer", {List(u"deep", {entry})})}));
  ASSERT_TRUE(schema.CreateInstance(u"I"));

  // A map compares without regard to entry order, and since it is keyed by qualified name, a list
  // that is missing altogether would also be noticed.
  std::map<std::u16string, std::u16string> elementTypes;
  for (const InstanceEntry& e : schema.GetInstanceEntries())
    if (e.variable->GetKind() == VariableKind::List)
      elementTypes[e.variable->GetName()] = e.variable->GetAuxText();
  EXPECT_EQ(elementTypes, (std::map<std::u16string, std::u16string>{{u"I:entries", u"Entry"},
                                                                 {u"I:two", u""},
                                                                 {u"I:plain", u""},
                                                                 {u"I:outer", u""},
                                                                 {u"I:outer:deep", u"Entry"}}));
}

TEST_F(Instances, ReferenceFormsAreNotInstantiated) {
  struct Case {
    TypeItem item;
    const char* feature;
  };
  using enum TypeItemForm;
  const Case cases[] = {{Reference(ColonPairElement, u"p", u"Lib", u"Name", u""), "::Lib:Name"},
                        {Reference(DollarElement, u"q", u"", u"", u"Key"), "::$Key$"},
                        {Reference(DollarPairElement, u"r", u"Lib", u"", u"Key"), "::$Lib:Key$"}};
  for (const Case& c : cases) {
    CTypeSchema fresh;
    // An ordinary element comes first, so building has already begun when the reference form makes
    // it fail.
    fresh.AddDeclaration(Declaration(u"T", Sequence(u"", {Element(u"a", VariableKind::Integer), c.item})));
    EXPECT_FALSE(fresh.BuildInstance());
    EXPECT_EQ(LastId(), msg::ERR_DECL_TYPE_ELSE_2);
    EXPECT_NE(Output().find(std::string("Feature \"") + c.feature + "\" not available"), std::string::npos)
        << c.feature;
  }
}

TEST_F(Instances, ElementNamesAreUniquePerQualifiedName) {
  struct Case {
    const char* what;
    TypeItem root;
    bool ok;
  };
  // Only the kind varies; two elements named x clash whether their kinds are the same or not.
  auto x = [](VariableKind kind) { return Element(u"x", kind); };
  const Case cases[] = {
      {"siblings", Sequence(u"", {x(VariableKind::Integer), x(VariableKind::String)}), false},
      {"through unnamed categories",
       Sequence(u"", {Category(VariableKind::Choice, u"c",
                               {Sequence(u"", {Literal(u"'a'"), x(VariableKind::Integer)}),
                                Sequence(u"", {Literal(u"'b'"), x(VariableKind::String)})})}),
       false},
      {"category and element", Sequence(u"", {Sequence(u"x", {Literal(u"'a'")}), x(VariableKind::String)}), false},
      {"in two named categories",
       Sequence(u"", {Sequence(u"a", {x(VariableKind::Integer)}), Sequence(u"b", {x(VariableKind::Integer)})}), true},
  };
  // Unnamed categories add nothing to a name, so both alternatives of c yield c:x and clash,
  // whereas elements in the named categories a and b become a:x and b:x and may coexist.
  for (const Case& c : cases) {
    CTypeSchema fresh;
    fresh.AddDeclaration(Declaration(u"T", c.root));
    const int errors = Errors();
    EXPECT_EQ(fresh.BuildInstance(), c.ok) << c.what;
    // A clash must be reported exactly once per failed build.
    EXPECT_EQ(Errors(), errors + (c.ok ? 0 : 1)) << c.what;
    if (!c.ok) {
      EXPECT_EQ(LastId(), msg::ERR_DECL_TYPE_ELEM_6) << c.what;
    }
  }
}

TEST_F(Instances, DuplicateNamePointsAtTheSecondName) {
  TempDir dir;
  // The report reads this file to show the source line, so its bytes and the offsets below belong
  // together: changing one header character shifts both offsets.
  WriteBytes(dir / "t.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::T = ::SEQUENCE{ x::INTEGER\n"
                            "  x::STRING }\n$\n$END ZOP VERSION=\"1.0.0\"$\n");
  schema.SetFileOrigin(dir.utf16("t.zdt"));
  TypeItem first = Element(u"x", VariableKind::Integer, u"INTEGER");
  // Offsets point just behind the name. The two header lines take 28 and 6 bytes, and the first x
  // is byte 52 counted from 0, hence 53.
  first.nameGroup.offset = 53;
  TypeItem second = Element(u"x", VariableKind::String, u"STRING");
  second.nameGroup.offset = 66; // behind the second x
  // Behind the word STRING. If the report used this offset instead of the name's, the position
  // would be 11 and not 3.
  second.offset = 74;
  Declare(Sequence(u"", {first, second}));

  EXPECT_FALSE(schema.BuildInstance());
  EXPECT_EQ(LastId(), msg::ERR_DECL_TYPE_ELEM_6);
  const std::string text = Output();
  EXPECT_NE(text.find("Element name x already in use"), std::string::npos) << text;
  EXPECT_NE(text.find("  x::STRING }\n  ^\nAt line 4 near position 3 of Type"), std::string::npos) << text;
}

class Renaming : public Instances {
protected:
  // The work sits in a separate void function because the ASSERT macros return from the function
  // they are in, which a constructor does not allow.
  Renaming() { Rebuild(); }

  // a, a:x, a:x:y, ab, a:items, a:items:s
  void Rebuild() {
    // Without this, Declare would add a second T to the schema on each rebuild.
    schema.Clear();
    Declare(Sequence(u"", {Sequence(u"x", {Element(u"y", VariableKind::Integer)}),
                           Element(u"z", VariableKind::Integer),
                           List(u"items", {Element(u"s", VariableKind::String)})}));
    ASSERT_TRUE(schema.CreateInstance(u"a"));
    // Entry 4 is z. Its new name begins with the letter a but has no colon after it, so a renaming
    // that compared only leading characters would wrongly catch it.
    At(4).SetName(u"ab");
  }

  CVREntity owner;
};

TEST_F(Renaming, RenamesEachVariableInScopeOnce) {
  struct Case {
    std::int32_t first;
    std::int32_t last;
    std::u16string newPrefix;
    std::vector<std::u16string> names;
  };
  // The ranges are entry indices with both ends included: 1 to 3 is x with its element and end, 5
  // to 7 is items. With a:b the new prefix itself begins with the old one, so renaming a variable
  // twice would give a:b:b.
  const Case cases[] = {
      {0, 8, u"b", {u"b", u"b:x", u"b:x:y", u"ab", u"b:items", u"b:items:s"}},
      {0, 8, u"a:b", {u"a:b", u"a:b:x", u"a:b:x:y", u"ab", u"a:b:items", u"a:b:items:s"}},
      {1, 3, u"b", {u"a", u"b:x", u"b:x:y", u"ab", u"a:items", u"a:items:s"}}, // the root reaches outside
      {5, 7, u"b", {u"a", u"a:x", u"a:x:y", u"ab", u"b:items", u"b:items:s"}},
  };
  for (const Case& c : cases) {
    // A fresh instance is needed because the previous case has already changed the names.
    Rebuild();
    schema.RegisterInstanceVariables(c.first, c.last, &owner, u"a", c.newPrefix);
    EXPECT_EQ(Names(), c.names) << c.first << ".." << c.last;
  }
}

TEST_F(Renaming, RenamedVariablesRememberThePrefixAndTheirOwner) {
  schema.RegisterInstanceVariables(0, 8, &owner, u"a", u"b");
  // These are the begin and element entries whose names fall under the prefix; entry 4 is ab and
  // is checked separately as untouched.
  for (std::size_t i : {0, 1, 2, 5, 6}) {
    EXPECT_EQ(At(i).GetRegistrationText(), u"a") << i;
    EXPECT_EQ(At(i).GetOwner(), &owner) << i;
  }
  EXPECT_EQ(At(4).GetRegistrationText(), u"");
  EXPECT_EQ(At(4).GetOwner(), nullptr);
  auto& items = static_cast<CVariableZOPCategoryList&>(At(5));
  // The list must find its member under the new name, so its lookup has to follow the renaming and
  // not only the variable.
  EXPECT_EQ(items.FindMemberByName(u"b:items:s"), &At(6));
  EXPECT_TRUE(items.GetPendingMembers().empty());
}

TEST_F(Instances, ReinstantiationReleasesTheVariablesBefore) {
  Declare(Nested());
  // One round of both kinds of build comes before the measurement, so that memory the schema keeps
  // permanently is not counted as growth.
  ASSERT_TRUE(schema.BuildInstance());
  ASSERT_TRUE(schema.CreateInstance(u"I"));
  const std::size_t before = AllocatedBytes();
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(schema.BuildInstance());
    ASSERT_TRUE(schema.CreateInstance(u"I"));
  }
  // The limit is far below one instance per build: 65536 bytes over 2000 builds is about 32 bytes
  // each, so keeping even small remains of every build would exceed it.
  EXPECT_LT(AllocatedBytes(), before + 64 * 1024);
  EXPECT_EQ(schema.GetRootVariable()->GetName(), u"I");
}

TEST_F(Instances, FailedBuildsLeaveNothingBehind) {
  Declare(Sequence(u"", {Element(u"x", VariableKind::Integer), Element(u"x", VariableKind::Integer)}));
  // The first failure comes before the measurement, so lasting one-time allocations are already
  // included in it.
  ASSERT_FALSE(schema.BuildInstance());
  const std::size_t before = AllocatedBytes();
  for (int i = 0; i < 200; ++i)
    ASSERT_FALSE(schema.CreateInstance(u"I"));
  EXPECT_LT(AllocatedBytes(), before + 64 * 1024);
}

} // namespace
} // namespace zop
