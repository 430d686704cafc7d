#include "runtime/MessageIds.h"
#include "tests/support/AllocatedBytes.h"
#include "tests/support/TempDir.h"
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
  return Sequence(L"", {Element(L"n", VariableKind::Integer),
                        List(L"items", {Element(L"s", VariableKind::String),
                                        List(L"inner", {Element(L"t", VariableKind::String)})})});
}

class Instances : public MessageFixture {
protected:
  void Declare(TypeItem root) {
    schema.SetName(L"T");
    schema.AddDeclaration(Declaration(L"T", std::move(root)));
  }

  // Names of the entries that are no group ends.
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    for (const InstanceEntry& entry : schema.GetInstanceEntries())
      if (entry.marker != EntryMarker::GroupEnd)
        names.push_back(entry.variable->GetName());
    return names;
  }

  CVariable& At(std::size_t index) const { return *schema.GetInstanceEntries().at(index).variable; }

  CTypeSchema schema;
};

TEST_F(Instances, EntriesInDeclarationOrder) {
  Declare(Nested());
  ASSERT_TRUE(schema.CreateInstance(L"I"));
  std::vector<std::pair<std::int32_t, EntryMarker>> shape;
  for (const InstanceEntry& entry : schema.GetInstanceEntries())
    shape.emplace_back(entry.group, entry.marker);
  using enum EntryMarker;
  EXPECT_EQ(shape, (std::vector<std::pair<std::int32_t, EntryMarker>>{
                       {1, GroupBegin}, {2, Single}, {2, GroupBegin}, {3, Single}, {3, GroupBegin},
                       {4, Single}, {3, GroupEnd}, {2, GroupEnd}, {1, GroupEnd}}));
  EXPECT_EQ(std::make_pair(At(2).GetFirstIndex(), At(2).GetLastIndex()), std::make_pair(2, 7));
  EXPECT_EQ(At(7).GetName(), L"I:items");
  EXPECT_EQ(schema.GetRootVariable(), &At(0));

  const TypeItem& root = *schema.GetDeclarations()[0].rootItem;
  EXPECT_EQ(root.boundVariable, &At(0));
  EXPECT_EQ(root.children[1].children[1].children[0].boundVariable, &At(5));
}

TEST_F(Instances, NamesWithAndWithoutInstanceName) {
  struct Case {
    std::optional<std::wstring> instanceName;
    std::vector<std::wstring> names;
  };
  const Case cases[] = {
      {L"I", {L"I", L"I:n", L"I:items", L"I:items:s", L"I:items:inner", L"I:items:inner:t"}},
      {std::nullopt, {L"0", L":n", L":items", L":items:s", L":items:inner", L":items:inner:t"}},
      {L"", {L"0", L":n", L":items", L":items:s", L":items:inner", L":items:inner:t"}},
  };
  for (const Case& c : cases) {
    CTypeSchema fresh;
    fresh.AddDeclaration(Declaration(L"T", Nested()));
    schema = fresh;
    ASSERT_TRUE(c.instanceName ? schema.CreateInstance(*c.instanceName) : schema.BuildInstance());
    EXPECT_EQ(Names(), c.names) << (c.instanceName ? "named" : "unnamed");
  }
}

TEST_F(Instances, UnnamedItemsAddNothingAndAreNamedByIndex) {
  Declare(Sequence(L"", {Element(L"", VariableKind::Integer),
                         Sequence(L"", {Element(L"a", VariableKind::Integer)}), Literal(L"'x'")}));
  ASSERT_TRUE(schema.CreateInstance(L"I"));
  EXPECT_EQ(Names(), (std::vector<std::wstring>{L"I", L"1", L"2", L"I:a", L"5"}));
}

TEST_F(Instances, RegistrationPlacesListMembers) {
  Declare(Nested());
  ASSERT_TRUE(schema.CreateInstance(L"I"));
  auto& items = static_cast<CVariableZOPCategoryList&>(At(2));
  auto& inner = static_cast<CVariableZOPCategoryList&>(At(4));

  std::vector<std::int32_t> top;
  for (const auto& [index, variable] : schema.GetNamedInstances())
    top.push_back(index);
  EXPECT_EQ(top, (std::vector<std::int32_t>{0, 1, 2}));

  struct Placement {
    std::size_t entry;
    std::int32_t code;
    CVariable* parent;
  };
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
      {Sequence(L"", {Element(L"", VariableKind::Integer), Literal(L"'x'")}), false},
      {Sequence(L"", {Element(L"", VariableKind::Integer), Element(L"x", VariableKind::Integer)}), true},
  };
  for (const Case& c : cases) {
    CTypeSchema fresh;
    fresh.AddDeclaration(Declaration(L"T", c.root));
    EXPECT_FALSE(fresh.HasNamedVariables());
    ASSERT_TRUE(fresh.BuildInstance());
    EXPECT_EQ(fresh.HasNamedVariables(), c.named);
  }
}

TEST_F(Instances, VariablesCarryTheirItems) {
  TypeItem recursion = Category(VariableKind::Recursion, L"r", {Element(L"y", VariableKind::Integer)});
  recursion.typeGroup.value = L"U";
  Declare(Sequence(L"", {Literal(L"\"a\"", true), Literal(L"'b'"),
                         Category(VariableKind::Sequence, L"e", {Element(L"v", VariableKind::Integer)}, L"Entry"),
                         recursion, SubtypeReference(L"back", L"T")}));
  ASSERT_TRUE(schema.BuildInstance());

  EXPECT_EQ(At(0).GetItemLabel(), L"T"); // the root bears the type's name
  EXPECT_EQ(schema.GetDeclarations()[0].rootItem->originTypeName, L"T");
  EXPECT_EQ(At(1).GetItemCode(), TypeItemCode::LiteralStrict);
  EXPECT_EQ(At(1).GetValue(), L"\"a\"");
  EXPECT_TRUE(At(1).HasLiteralFlag());
  EXPECT_EQ(At(2).GetItemCode(), TypeItemCode::LiteralWeak);
  EXPECT_FALSE(At(2).HasLiteralFlag());
  EXPECT_EQ(At(3).GetItemLabel(), L"Entry");
  EXPECT_EQ(At(6).GetItemCode(), TypeItemCode::Recursion);
  EXPECT_EQ(At(6).GetValue(), L"U");
  EXPECT_EQ(At(9).GetItemCode(), TypeItemCode::RecursionIdentifier);
  EXPECT_EQ(At(9).GetName(), L":back");
}

TEST_F(Instances, ListTakesTheTypeNameOfItsOnlyElement) {
  TypeItem entry = Category(VariableKind::Sequence, L"entry", {Element(L"k", VariableKind::String)}, L"Entry");
  TypeItem two = List(L"two", {entry, Element(L"w", VariableKind::String)});
  TypeItem plain = List(L"plain", {Sequence(L"p", {Element(L"k", VariableKind::String)})});
  Declare(Sequence(L"", {List(L"entries", {entry, }), two, plain,
                         List(L"outer", {List(L"deep", {entry})})}));
  ASSERT_TRUE(schema.CreateInstance(L"I"));

  std::map<std::wstring, std::wstring> elementTypes;
  for (const InstanceEntry& e : schema.GetInstanceEntries())
    if (e.variable->GetKind() == VariableKind::List)
      elementTypes[e.variable->GetName()] = e.variable->GetAuxText();
  EXPECT_EQ(elementTypes, (std::map<std::wstring, std::wstring>{{L"I:entries", L"Entry"},
                                                                 {L"I:two", L""},
                                                                 {L"I:plain", L""},
                                                                 {L"I:outer", L""},
                                                                 {L"I:outer:deep", L"Entry"}}));
}

TEST_F(Instances, ReferenceFormsAreNotInstantiated) {
  struct Case {
    TypeItem item;
    const char* feature;
  };
  using enum TypeItemForm;
  const Case cases[] = {{Reference(ColonPairElement, L"p", L"Lib", L"Name", L""), "::Lib:Name"},
                        {Reference(DollarElement, L"q", L"", L"", L"Key"), "::$Key$"},
                        {Reference(DollarPairElement, L"r", L"Lib", L"", L"Key"), "::$Lib:Key$"}};
  for (const Case& c : cases) {
    CTypeSchema fresh;
    fresh.AddDeclaration(Declaration(L"T", Sequence(L"", {Element(L"a", VariableKind::Integer), c.item})));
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
  auto x = [](VariableKind kind) { return Element(L"x", kind); };
  const Case cases[] = {
      {"siblings", Sequence(L"", {x(VariableKind::Integer), x(VariableKind::String)}), false},
      {"through unnamed categories",
       Sequence(L"", {Category(VariableKind::Choice, L"c",
                               {Sequence(L"", {Literal(L"'a'"), x(VariableKind::Integer)}),
                                Sequence(L"", {Literal(L"'b'"), x(VariableKind::String)})})}),
       false},
      {"category and element", Sequence(L"", {Sequence(L"x", {Literal(L"'a'")}), x(VariableKind::String)}), false},
      {"in two named categories",
       Sequence(L"", {Sequence(L"a", {x(VariableKind::Integer)}), Sequence(L"b", {x(VariableKind::Integer)})}), true},
  };
  for (const Case& c : cases) {
    CTypeSchema fresh;
    fresh.AddDeclaration(Declaration(L"T", c.root));
    const int errors = Errors();
    EXPECT_EQ(fresh.BuildInstance(), c.ok) << c.what;
    EXPECT_EQ(Errors(), errors + (c.ok ? 0 : 1)) << c.what;
    if (!c.ok) {
      EXPECT_EQ(LastId(), msg::ERR_DECL_TYPE_ELEM_6) << c.what;
    }
  }
}

TEST_F(Instances, DuplicateNamePointsAtTheSecondName) {
  TempDir dir;
  WriteBytes(dir / "t.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::T = ::SEQUENCE{ x::INTEGER\n"
                            "  x::STRING }\n$\n$END ZOP VERSION=\"1.0.0\"$\n");
  schema.SetFileOrigin(dir.wide("t.zdt"));
  TypeItem first = Element(L"x", VariableKind::Integer, L"INTEGER");
  first.nameGroup.offset = 53;
  TypeItem second = Element(L"x", VariableKind::String, L"STRING");
  second.nameGroup.offset = 66; // behind the second x
  second.offset = 74;
  Declare(Sequence(L"", {first, second}));

  EXPECT_FALSE(schema.BuildInstance());
  EXPECT_EQ(LastId(), msg::ERR_DECL_TYPE_ELEM_6);
  const std::string text = Output();
  EXPECT_NE(text.find("Element name x already in use"), std::string::npos) << text;
  EXPECT_NE(text.find("  x::STRING }\n  ^\nAt line 4 near position 3 of Type"), std::string::npos) << text;
}

class Renaming : public Instances {
protected:
  Renaming() { Rebuild(); }

  // a, a:x, a:x:y, ab, a:items, a:items:s
  void Rebuild() {
    schema.Clear();
    Declare(Sequence(L"", {Sequence(L"x", {Element(L"y", VariableKind::Integer)}),
                           Element(L"z", VariableKind::Integer),
                           List(L"items", {Element(L"s", VariableKind::String)})}));
    ASSERT_TRUE(schema.CreateInstance(L"a"));
    At(4).SetName(L"ab");
  }

  CVREntity owner;
};

TEST_F(Renaming, RenamesEachVariableInScopeOnce) {
  struct Case {
    std::int32_t first;
    std::int32_t last;
    std::wstring newPrefix;
    std::vector<std::wstring> names;
  };
  const Case cases[] = {
      {0, 8, L"b", {L"b", L"b:x", L"b:x:y", L"ab", L"b:items", L"b:items:s"}},
      {0, 8, L"a:b", {L"a:b", L"a:b:x", L"a:b:x:y", L"ab", L"a:b:items", L"a:b:items:s"}},
      {1, 3, L"b", {L"a", L"b:x", L"b:x:y", L"ab", L"a:items", L"a:items:s"}}, // the root reaches outside
      {5, 7, L"b", {L"a", L"a:x", L"a:x:y", L"ab", L"b:items", L"b:items:s"}},
  };
  for (const Case& c : cases) {
    Rebuild();
    schema.RegisterInstanceVariables(c.first, c.last, &owner, L"a", c.newPrefix);
    EXPECT_EQ(Names(), c.names) << c.first << ".." << c.last;
  }
}

TEST_F(Renaming, RenamedVariablesRememberThePrefixAndTheirOwner) {
  schema.RegisterInstanceVariables(0, 8, &owner, L"a", L"b");
  for (std::size_t i : {0, 1, 2, 5, 6}) {
    EXPECT_EQ(At(i).GetRegistrationText(), L"a") << i;
    EXPECT_EQ(At(i).GetOwner(), &owner) << i;
  }
  EXPECT_EQ(At(4).GetRegistrationText(), L"");
  EXPECT_EQ(At(4).GetOwner(), nullptr);
  auto& items = static_cast<CVariableZOPCategoryList&>(At(5));
  EXPECT_EQ(items.FindMemberByName(L"b:items:s"), &At(6));
  EXPECT_TRUE(items.GetPendingMembers().empty());
}

TEST_F(Instances, ReinstantiationReleasesTheVariablesBefore) {
  Declare(Nested());
  ASSERT_TRUE(schema.BuildInstance());
  ASSERT_TRUE(schema.CreateInstance(L"I"));
  const std::size_t before = AllocatedBytes();
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(schema.BuildInstance());
    ASSERT_TRUE(schema.CreateInstance(L"I"));
  }
  EXPECT_LT(AllocatedBytes(), before + 64 * 1024);
  EXPECT_EQ(schema.GetRootVariable()->GetName(), L"I");
}

TEST_F(Instances, FailedBuildsLeaveNothingBehind) {
  Declare(Sequence(L"", {Element(L"x", VariableKind::Integer), Element(L"x", VariableKind::Integer)}));
  ASSERT_FALSE(schema.BuildInstance());
  const std::size_t before = AllocatedBytes();
  for (int i = 0; i < 200; ++i)
    ASSERT_FALSE(schema.CreateInstance(L"I"));
  EXPECT_LT(AllocatedBytes(), before + 64 * 1024);
}

} // namespace
} // namespace zop
