/*
 * Checks what the variable kinds supply behind the common CVariable interface: their names and
 * item codes, their first values, and how a held text or schema is created, cleared, shared and
 * released. The tests of the kind tables need no variables; the TextKinds tests drive text
 * variables through creating, setting, clearing and releasing a value. The SchemaKinds tests do
 * the same for kinds that hold a pattern or type schema, most of them with a ScopedSchemaFactory
 * that has to be in place before CreateValue asks for a schema. The fakes it supplies record their
 * content, kind and name, and count clears, copies and destructions in one global log, which each
 * new scope sets back to zero.
 */
#include "tests/support/Text.h"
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

// The lookup is exact and case-sensitive, so "list" finds nothing although "LIST" does. A miss is
// an empty optional, not a special kind.
TEST(KindTables, LookupByNameTakesFirstExactRow) {
  struct Case {
    std::u16string name;
    std::optional<VariableKind> kind;
  } cases[] = {
      {u"STREAM", VariableKind::Stream}, // never the STREAM category
      {u"IDENTIFIER", VariableKind::Identifier},
      {u"ZOP:STATIC", VariableKind::Static},
      {u"LIST", VariableKind::List},
      {u"CHOICE", std::nullopt}, // a category without a row
      {u"list", std::nullopt},
      {u"", std::nullopt}, // the end row's empty name is no kind
      {u"ZOP:TYPE:INSTANCE", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindKindByName(c.name), c.kind);
  }
  // MarkEnd closes the table, so a new row has to go in before it.
  EXPECT_EQ(KindNameLookupTable().back().kind, VariableKind::MarkEnd);
}

TEST(KindTables, Names) {
  // With 35 rows the last index is 34, so the cast of 35 below asks for one past the end and has
  // to give an empty name.
  EXPECT_EQ(VariableKindTable().size(), 35u);
  EXPECT_EQ(GetVariableKindName(VariableKind::CategoryStream), u"STREAM");
  // Names do not lead back to their kind: SubTypeIdentifier gives "IDENTIFIER", and FindKindByName
  // turns that text into Identifier.
  EXPECT_EQ(GetVariableKindName(VariableKind::SubTypeIdentifier), u"IDENTIFIER");
  EXPECT_EQ(GetVariableKindName(VariableKind::RecursionId), u"::RECURSIONID");
  EXPECT_EQ(GetVariableKindName(static_cast<VariableKind>(35)), u"");

  // Raw numbers are used so that values without a name can be tried too: 3, 13, 20 and the
  // negative -1 give an empty text.
  struct Case {
    int kind;
    std::u16string name;
  } cases[] = {{0, u"Main Script"}, {3, u""}, {5, u"SubType Instance"}, {8, u"Macro Pattern"},
               {13, u""}, {20, u""}, {-1, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(GetEntityKindName(static_cast<EntityKind>(c.kind)), c.name);
  }
}

// Every text kind: its kind, item code and kind name, its first value, and whether
// ClearValue keeps the text.
TEST(TextKinds, ConstructionAndClear) {
  using Make = std::function<std::unique_ptr<CVariable>()>;
  // The constructor used decides the item code. A variable made from a name has
  // TypeItemCode::None, while one made from numbers carries the code of its kind; bool is listed
  // both ways to show that nothing else in the row changes.
  struct Case {
    const char* label;
    // A factory instead of a ready variable, since the constructors differ and each row needs a
    // fresh object of its own class.
    Make make;
    VariableKind kind;
    TypeItemCode code;
    std::u16string kindName;
    std::u16string created;
    bool clearKeeps;
  } cases[] = {
      {"literal strict", [] { return std::make_unique<CVariableLiteralWWS>(2, 5, 5); },
       VariableKind::LiteralStrict, TypeItemCode::LiteralStrict, u"LITERAL_STRICT", u"", true},
      {"literal weak", [] { return std::make_unique<CVariableLiteralNWS>(2, 5, 5); },
       VariableKind::LiteralWeak, TypeItemCode::LiteralWeak, u"LITERAL_WEAK", u"", true},
      {"bool", [] { return std::make_unique<CVariableZOPBool>(u"b"); }, VariableKind::Bool,
       TypeItemCode::None, u"BOOL", u"FALSE", false},
      {"bool type side", [] { return std::make_unique<CVariableZOPBool>(2, 5, 5); }, VariableKind::Bool,
       TypeItemCode::Bool, u"BOOL", u"FALSE", false},
      {"integer", [] { return std::make_unique<CVariableZOPInteger>(2, 5, 5); }, VariableKind::Integer,
       TypeItemCode::Integer, u"INTEGER", u"", false},
      {"recursion id", [] { return std::make_unique<CVariableZOPRecursionIdentifier>(2, 5, 5); },
       VariableKind::RecursionId, TypeItemCode::RecursionIdentifier, u"::RECURSIONID", u"", false},
      {"stream category", [] { return std::make_unique<CVariableZOPCategoryStream>(2); },
       VariableKind::CategoryStream, TypeItemCode::CategoryStream, u"STREAM", u"", false},
      {"choice", [] { return std::make_unique<CVariableZOPCategoryChoice>(2); }, VariableKind::Choice,
       TypeItemCode::Choice, u"CHOICE", u"", false},
      {"recursion", [] { return std::make_unique<CVariableZOPCategoryRecursion>(u"r"); },
       VariableKind::Recursion, TypeItemCode::None, u"RECURSION", u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::unique_ptr<CVariable> variable = c.make();
    variable->CreateValue();
    EXPECT_EQ(variable->GetKind(), c.kind);
    EXPECT_EQ(variable->GetItemCode(), c.code);
    EXPECT_EQ(variable->GetKindName(), c.kindName);
    EXPECT_EQ(variable->GetValue(), c.created);
    variable->SetValue(u"'x'");
    variable->ClearValue();
    // A cleared bool is empty; it does not go back to the FALSE that CreateValue gave it.
    EXPECT_EQ(variable->GetValue(), c.clearKeeps ? u"'x'" : u"");
    variable->ReleaseValue();
  }
}

TEST(TextKinds, TypeSideRanges) {
  // The arguments are the group number, the first index and the last index.
  CVariableZOPString elementary(3, 7, 7);
  EXPECT_EQ(elementary.GetGroupNumber(), 3);
  EXPECT_EQ(elementary.GetFirstIndex(), 7);
  EXPECT_EQ(elementary.GetLastIndex(), 7);
  EXPECT_TRUE(elementary.GetInstanceIndices().empty()); // stored, not listed

  // A category kind is built from its group number alone, so both ends of its range stay at -1.
  CVariableZOPCategorySequence category(3);
  EXPECT_EQ(category.GetFirstIndex(), -1);
  EXPECT_EQ(category.GetLastIndex(), -1);
}

// Reset empties the parsed text of both kinds but the value of the string only, because a
// literal's value is part of its definition and has to survive repeated parsing.
TEST(TextKinds, ResetKeepsLiteralValues) {
  CVariableLiteralWWS literal(1, 0, 0);
  CVariableZOPString text(u"s");
  // The casts give both list elements the type CVariable*; without them the braces hold two
  // pointer types and the loop does not compile.
  for (CVariable* variable : {static_cast<CVariable*>(&literal), static_cast<CVariable*>(&text)}) {
    variable->CreateValue();
    variable->SetValue(u"value");
    variable->SetParsedText(u"parsed");
    variable->Reset();
    EXPECT_EQ(variable->GetParsedText(), u"");
  }
  EXPECT_EQ(literal.GetValue(), u"value");
  EXPECT_EQ(text.GetValue(), u"");
}

TEST(TextKinds, StreamWritesNameKindAndValue) {
  CVariableZOPStream stream(u"text");
  stream.CreateValue();
  stream.SetValue(u"abc");
  std::u16string out;
  EXPECT_TRUE(stream.WriteTo({}, out));
  EXPECT_EQ(out, u"text::STREAM\nabc\n");

  // A stream inside a list writes nothing.
  CVariableZOPCategoryList list(u"list");
  stream.SetParent(&list);
  std::u16string none;
  // Writing nothing still counts as success, so a caller cannot take false to mean "skipped".
  EXPECT_TRUE(stream.WriteTo({}, none));
  EXPECT_EQ(none, u"");
}

// Needs a state without an installed factory, which holds between tests because
// ScopedSchemaFactory puts the previous one back. Calls on a variable without a schema must then
// still work, including an assignment to itself.
TEST(SchemaKinds, WithoutFactoryHoldNoSchema) {
  CVariableZOPType type(u"T");
  type.CreateValue();
  EXPECT_EQ(type.GetTypeSchema(), nullptr);
  EXPECT_EQ(type.GetTypeName(), u"");
  EXPECT_TRUE(type.AssignFrom(type, nullptr));
  type.ReleaseValue();

  CVariableZOPTypeInstance instance(u"addr", u"Address");
  // An instance reports the name of its type as its kind name, not a fixed text from the kind
  // table.
  EXPECT_EQ(instance.GetKindName(), u"Address");
  EXPECT_EQ(instance.GetKind(), VariableKind::TypeInstance);
}

TEST(SchemaKinds, CreateValueGivesEachKindItsEntityKind) {
  test::ScopedSchemaFactory factory;
  CVariableZOPPattern pattern(u"p");
  CVariableZOPScript script(u"s");
  CVariableZOPType type(u"t");
  CVariableZOPTypeInstance instance(u"i", u"Address");
  CVariableZOPStaticMacro macro(u"ZOP:LIST:SORT");
  for (CVariable* v : std::initializer_list<CVariable*>{&pattern, &script, &type, &instance, &macro})
    v->CreateValue();

  // The casts to the fakes are valid only while the scoped factory supplies the schemas.
  auto patternKind = [](CVariable& v) { return static_cast<test::FakePatternSchema*>(v.GetPatternSchema())->kind; };
  auto typeKind = [](CVariable& v) { return static_cast<test::FakeTypeSchema*>(v.GetTypeSchema())->kind; };
  EXPECT_EQ(patternKind(pattern), EntityKind::Pattern);
  // A script holds a pattern schema, yet that schema is marked with the entity kind Type.
  EXPECT_EQ(patternKind(script), EntityKind::Type);
  EXPECT_EQ(typeKind(type), EntityKind::Type);
  EXPECT_EQ(typeKind(instance), EntityKind::TypeInstance);
  EXPECT_EQ(macro.GetPatternSchema(), nullptr);

  for (CVariable* v : std::initializer_list<CVariable*>{&pattern, &script, &type, &instance, &macro})
    v->ReleaseValue();
  // Five variables are released but only four had a schema, as the macro holds none. Each sole
  // holder clears its schema once and then lets it go.
  EXPECT_EQ(test::TheSchemaLog().clears, 4);
  EXPECT_EQ(test::TheSchemaLog().destroyed, 4);
}

TEST(SchemaKinds, AssignClearsThenCopiesTheOtherSchema) {
  test::ScopedSchemaFactory factory;
  CVariableZOPPattern from(u"a"), to(u"b");
  from.CreateValue();
  to.CreateValue();
  static_cast<test::FakePatternSchema*>(from.GetPatternSchema())->content = u"body";
  EXPECT_TRUE(to.AssignFrom(from, nullptr));
  EXPECT_EQ(static_cast<test::FakePatternSchema*>(to.GetPatternSchema())->content, u"body");
  // The single clear is the target's: neither CreateValue nor being the source of an assignment
  // clears a schema.
  EXPECT_EQ(test::TheSchemaLog().clears, 1);
  EXPECT_EQ(test::TheSchemaLog().copies, 1);

  // Variables that share one schema copy nothing: clearing first would lose it.
  to.ShareValueOf(from);
  EXPECT_TRUE(to.AssignFrom(from, nullptr));
  EXPECT_EQ(static_cast<test::FakePatternSchema*>(from.GetPatternSchema())->content, u"body");
  // The target gives up ownership first, so its release leaves the shared schema to the source,
  // which releases it last.
  to.SetOwnsValue(false);
  to.ReleaseValue();
  from.ReleaseValue();
}

// A shared schema outlives the owner's release untouched and goes once, with the last
// variable that holds it.
TEST(SchemaKinds, SharedSchemaIsFreedOnce) {
  test::ScopedSchemaFactory factory;
  {
    auto owner = std::make_unique<CVariableZOPTypeInstance>(u"i", u"Address");
    CVariableZOPTypeInstance sharer(u"j", u"Address");
    owner->CreateValue();
    static_cast<test::FakeTypeSchema*>(owner->GetTypeSchema())->content = u"parsed";
    sharer.ShareValueOf(*owner);
    sharer.SetOwnsValue(false);

    sharer.ReleaseValue();
    // Releasing a variable that does not own its value leaves its hold on the schema in place.
    EXPECT_NE(sharer.GetTypeSchema(), nullptr);
    owner->ReleaseValue();
    owner.reset();
    EXPECT_EQ(test::TheSchemaLog().clears, 0);
    EXPECT_EQ(test::TheSchemaLog().destroyed, 0);
    EXPECT_EQ(static_cast<test::FakeTypeSchema*>(sharer.GetTypeSchema())->content, u"parsed");
  }
  // Counted after the inner block, where the sharer, by then the last holder, has been destroyed
  // while the log is still this test's own.
  EXPECT_EQ(test::TheSchemaLog().destroyed, 1);
}

TEST(SchemaKinds, TypeInstanceContentAssignsInstanceValues) {
  test::ScopedSchemaFactory factory;
  CVariableZOPTypeInstance from(u"a", u"T"), to(u"b", u"T");
  from.CreateValue();
  to.CreateValue();
  auto* source = static_cast<test::FakeTypeSchema*>(from.GetTypeSchema());
  source->content = u"values";
  EXPECT_TRUE(to.AssignContentFrom(from, nullptr));
  EXPECT_EQ(static_cast<test::FakeTypeSchema*>(to.GetTypeSchema())->content, u"values");
  // The flag is set on the target's schema because AssignInstanceValues runs there with the source
  // as its argument; its result is passed on to the caller.
  static_cast<test::FakeTypeSchema*>(to.GetTypeSchema())->assignResult = false;
  EXPECT_FALSE(to.AssignContentFrom(from, nullptr));
  from.ReleaseValue();
  to.ReleaseValue();
}

TEST(SchemaKinds, TypeNameAndHeldText) {
  test::ScopedSchemaFactory factory;
  CVariableZOPType type(u"t");
  type.CreateValue();
  static_cast<test::FakeTypeSchema*>(type.GetTypeSchema())->name = u"lib::Address";
  // The type name is read from the schema and has nothing to do with the variable's own name "t".
  EXPECT_EQ(type.GetTypeName(), u"lib::Address");

  type.SetValue(u"held");
  EXPECT_EQ(type.GetValue(), u"held");
  type.ClearValue();
  EXPECT_EQ(type.GetValue(), u"");

  // This pattern never had CreateValue called, so its text works without a schema; unlike the type
  // above, it keeps that text through ClearValue.
  CVariableZOPPattern pattern(u"p");
  pattern.SetValue(u"kept");
  pattern.ClearValue();
  EXPECT_EQ(pattern.GetValue(), u"kept");
  type.ReleaseValue();
}

} // namespace
} // namespace zop
