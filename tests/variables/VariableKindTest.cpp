#include "tests/variables/VariableTestSupport.h"
#include "variables/CategoryVariables.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"
#include "variables/PatternVariables.h"
#include "variables/TypeVariables.h"
#include "variables/VariableKind.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace zop {
namespace {

TEST(KindTables, LookupByNameTakesFirstExactRow) {
  struct Case {
    std::wstring name;
    std::optional<VariableKind> kind;
  } cases[] = {
      {L"STREAM", VariableKind::Stream}, // never the STREAM category
      {L"IDENTIFIER", VariableKind::Identifier},
      {L"ZOP:STATIC", VariableKind::Static},
      {L"LIST", VariableKind::List},
      {L"CHOICE", std::nullopt}, // a category without a row
      {L"list", std::nullopt},
      {L"", std::nullopt}, // the end row's empty name is no kind
      {L"ZOP:TYPE:INSTANCE", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindKindByName(c.name), c.kind);
  }
  EXPECT_EQ(KindNameLookupTable().back().kind, VariableKind::MarkEnd);
}

TEST(KindTables, Names) {
  EXPECT_EQ(VariableKindTable().size(), 35u);
  EXPECT_EQ(GetVariableKindName(VariableKind::CategoryStream), L"STREAM");
  EXPECT_EQ(GetVariableKindName(VariableKind::SubTypeIdentifier), L"IDENTIFIER");
  EXPECT_EQ(GetVariableKindName(VariableKind::RecursionId), L"::RECURSIONID");
  EXPECT_EQ(GetVariableKindName(static_cast<VariableKind>(35)), L"");

  struct Case {
    int kind;
    std::wstring name;
  } cases[] = {{0, L"Main Script"}, {3, L""}, {5, L"SubType Instance"}, {8, L"Macro Pattern"},
               {13, L""}, {20, L""}, {-1, L""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(GetEntityKindName(static_cast<EntityKind>(c.kind)), c.name);
  }
}

// Every text kind: its kind, item code and kind name, its first value, and whether
// ClearValue keeps the text.
TEST(TextKinds, ConstructionAndClear) {
  using Make = std::function<std::unique_ptr<CVariable>()>;
  struct Case {
    const char* label;
    Make make;
    VariableKind kind;
    TypeItemCode code;
    std::wstring kindName;
    std::wstring created;
    bool clearKeeps;
  } cases[] = {
      {"literal strict", [] { return std::make_unique<CVariableLiteralWWS>(2, 5, 5); },
       VariableKind::LiteralStrict, TypeItemCode::LiteralStrict, L"LITERAL_STRICT", L"", true},
      {"literal weak", [] { return std::make_unique<CVariableLiteralNWS>(2, 5, 5); },
       VariableKind::LiteralWeak, TypeItemCode::LiteralWeak, L"LITERAL_WEAK", L"", true},
      {"bool", [] { return std::make_unique<CVariableZOPBool>(L"b"); }, VariableKind::Bool,
       TypeItemCode::None, L"BOOL", L"FALSE", false},
      {"bool type side", [] { return std::make_unique<CVariableZOPBool>(2, 5, 5); }, VariableKind::Bool,
       TypeItemCode::Bool, L"BOOL", L"FALSE", false},
      {"integer", [] { return std::make_unique<CVariableZOPInteger>(2, 5, 5); }, VariableKind::Integer,
       TypeItemCode::Integer, L"INTEGER", L"", false},
      {"recursion id", [] { return std::make_unique<CVariableZOPRecursionIdentifier>(2, 5, 5); },
       VariableKind::RecursionId, TypeItemCode::RecursionIdentifier, L"::RECURSIONID", L"", false},
      {"stream category", [] { return std::make_unique<CVariableZOPCategoryStream>(2); },
       VariableKind::CategoryStream, TypeItemCode::CategoryStream, L"STREAM", L"", false},
      {"choice", [] { return std::make_unique<CVariableZOPCategoryChoice>(2); }, VariableKind::Choice,
       TypeItemCode::Choice, L"CHOICE", L"", false},
      {"recursion", [] { return std::make_unique<CVariableZOPCategoryRecursion>(L"r"); },
       VariableKind::Recursion, TypeItemCode::None, L"RECURSION", L"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::unique_ptr<CVariable> variable = c.make();
    variable->CreateValue();
    EXPECT_EQ(variable->GetKind(), c.kind);
    EXPECT_EQ(variable->GetItemCode(), c.code);
    EXPECT_EQ(variable->GetKindName(), c.kindName);
    EXPECT_EQ(variable->GetValue(), c.created);
    variable->SetValue(L"'x'");
    variable->ClearValue();
    EXPECT_EQ(variable->GetValue(), c.clearKeeps ? L"'x'" : L"");
    variable->ReleaseValue();
  }
}

TEST(TextKinds, TypeSideRanges) {
  CVariableZOPString elementary(3, 7, 7);
  EXPECT_EQ(elementary.GetGroupNumber(), 3);
  EXPECT_EQ(elementary.GetFirstIndex(), 7);
  EXPECT_EQ(elementary.GetLastIndex(), 7);
  EXPECT_TRUE(elementary.GetInstanceIndices().empty()); // stored, not listed

  CVariableZOPCategorySequence category(3);
  EXPECT_EQ(category.GetFirstIndex(), -1);
  EXPECT_EQ(category.GetLastIndex(), -1);
}

TEST(TextKinds, ResetKeepsLiteralValues) {
  CVariableLiteralWWS literal(1, 0, 0);
  CVariableZOPString text(L"s");
  for (CVariable* variable : {static_cast<CVariable*>(&literal), static_cast<CVariable*>(&text)}) {
    variable->CreateValue();
    variable->SetValue(L"value");
    variable->SetParsedText(L"parsed");
    variable->Reset();
    EXPECT_EQ(variable->GetParsedText(), L"");
  }
  EXPECT_EQ(literal.GetValue(), L"value");
  EXPECT_EQ(text.GetValue(), L"");
}

TEST(TextKinds, StreamWritesNameKindAndValue) {
  CVariableZOPStream stream(L"text");
  stream.CreateValue();
  stream.SetValue(L"abc");
  std::wostringstream out;
  EXPECT_TRUE(stream.WriteTo({}, out));
  EXPECT_EQ(out.str(), L"text::STREAM\nabc\n");

  // A stream inside a list writes nothing.
  CVariableZOPCategoryList list(L"list");
  stream.SetParent(&list);
  std::wostringstream none;
  EXPECT_TRUE(stream.WriteTo({}, none));
  EXPECT_EQ(none.str(), L"");
}

TEST(SchemaKinds, WithoutFactoryHoldNoSchema) {
  CVariableZOPType type(L"T");
  type.CreateValue();
  EXPECT_EQ(type.GetTypeSchema(), nullptr);
  EXPECT_EQ(type.GetTypeName(), L"");
  EXPECT_TRUE(type.AssignFrom(type, nullptr));
  type.ReleaseValue();

  CVariableZOPTypeInstance instance(L"addr", L"Address");
  EXPECT_EQ(instance.GetKindName(), L"Address");
  EXPECT_EQ(instance.GetKind(), VariableKind::TypeInstance);
}

TEST(SchemaKinds, CreateValueGivesEachKindItsEntityKind) {
  test::ScopedSchemaFactory factory;
  CVariableZOPPattern pattern(L"p");
  CVariableZOPScript script(L"s");
  CVariableZOPType type(L"t");
  CVariableZOPTypeInstance instance(L"i", L"Address");
  CVariableZOPStaticMacro macro(L"ZOP:LIST:SORT");
  for (CVariable* v : std::initializer_list<CVariable*>{&pattern, &script, &type, &instance, &macro})
    v->CreateValue();

  auto patternKind = [](CVariable& v) { return static_cast<test::FakePatternSchema*>(v.GetPatternSchema())->kind; };
  auto typeKind = [](CVariable& v) { return static_cast<test::FakeTypeSchema*>(v.GetTypeSchema())->kind; };
  EXPECT_EQ(patternKind(pattern), EntityKind::Pattern);
  EXPECT_EQ(patternKind(script), EntityKind::Type);
  EXPECT_EQ(typeKind(type), EntityKind::Type);
  EXPECT_EQ(typeKind(instance), EntityKind::TypeInstance);
  EXPECT_EQ(macro.GetPatternSchema(), nullptr);

  for (CVariable* v : std::initializer_list<CVariable*>{&pattern, &script, &type, &instance, &macro})
    v->ReleaseValue();
  EXPECT_EQ(test::TheSchemaLog().clears, 4);
  EXPECT_EQ(test::TheSchemaLog().destroyed, 4);
}

TEST(SchemaKinds, AssignClearsThenCopiesTheOtherSchema) {
  test::ScopedSchemaFactory factory;
  CVariableZOPPattern from(L"a"), to(L"b");
  from.CreateValue();
  to.CreateValue();
  static_cast<test::FakePatternSchema*>(from.GetPatternSchema())->content = L"body";
  EXPECT_TRUE(to.AssignFrom(from, nullptr));
  EXPECT_EQ(static_cast<test::FakePatternSchema*>(to.GetPatternSchema())->content, L"body");
  EXPECT_EQ(test::TheSchemaLog().clears, 1);
  EXPECT_EQ(test::TheSchemaLog().copies, 1);

  // Variables that share one schema copy nothing: clearing first would lose it.
  to.ShareValueOf(from);
  EXPECT_TRUE(to.AssignFrom(from, nullptr));
  EXPECT_EQ(static_cast<test::FakePatternSchema*>(from.GetPatternSchema())->content, L"body");
  to.SetOwnsValue(false);
  to.ReleaseValue();
  from.ReleaseValue();
}

// A shared schema outlives the owner's release untouched and goes once, with the last
// variable that holds it.
TEST(SchemaKinds, SharedSchemaIsFreedOnce) {
  test::ScopedSchemaFactory factory;
  {
    auto owner = std::make_unique<CVariableZOPTypeInstance>(L"i", L"Address");
    CVariableZOPTypeInstance sharer(L"j", L"Address");
    owner->CreateValue();
    static_cast<test::FakeTypeSchema*>(owner->GetTypeSchema())->content = L"parsed";
    sharer.ShareValueOf(*owner);
    sharer.SetOwnsValue(false);

    sharer.ReleaseValue();
    EXPECT_NE(sharer.GetTypeSchema(), nullptr);
    owner->ReleaseValue();
    owner.reset();
    EXPECT_EQ(test::TheSchemaLog().clears, 0);
    EXPECT_EQ(test::TheSchemaLog().destroyed, 0);
    EXPECT_EQ(static_cast<test::FakeTypeSchema*>(sharer.GetTypeSchema())->content, L"parsed");
  }
  EXPECT_EQ(test::TheSchemaLog().destroyed, 1);
}

TEST(SchemaKinds, TypeInstanceContentAssignsInstanceValues) {
  test::ScopedSchemaFactory factory;
  CVariableZOPTypeInstance from(L"a", L"T"), to(L"b", L"T");
  from.CreateValue();
  to.CreateValue();
  auto* source = static_cast<test::FakeTypeSchema*>(from.GetTypeSchema());
  source->content = L"values";
  EXPECT_TRUE(to.AssignContentFrom(from, nullptr));
  EXPECT_EQ(static_cast<test::FakeTypeSchema*>(to.GetTypeSchema())->content, L"values");
  static_cast<test::FakeTypeSchema*>(to.GetTypeSchema())->assignResult = false;
  EXPECT_FALSE(to.AssignContentFrom(from, nullptr));
  from.ReleaseValue();
  to.ReleaseValue();
}

TEST(SchemaKinds, TypeNameAndHeldText) {
  test::ScopedSchemaFactory factory;
  CVariableZOPType type(L"t");
  type.CreateValue();
  static_cast<test::FakeTypeSchema*>(type.GetTypeSchema())->name = L"lib::Address";
  EXPECT_EQ(type.GetTypeName(), L"lib::Address");

  type.SetValue(L"held");
  EXPECT_EQ(type.GetValue(), L"held");
  type.ClearValue();
  EXPECT_EQ(type.GetValue(), L"");

  CVariableZOPPattern pattern(L"p");
  pattern.SetValue(L"kept");
  pattern.ClearValue();
  EXPECT_EQ(pattern.GetValue(), L"kept");
  type.ReleaseValue();
}

} // namespace
} // namespace zop
