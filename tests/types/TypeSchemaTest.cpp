#include "tests/support/TempDir.h"
#include "tests/types/TypeItemBuilder.h"
#include "tests/variables/VariableTestSupport.h"
#include "types/TypeSchema.h"
#include "variables/Variable.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

using namespace test;

TypeItem Point() {
  return Sequence(L"", {Element(L"x", VariableKind::Integer), Element(L"y", VariableKind::Integer)});
}

class SchemaWithSubtypes : public MessageFixture {
protected:
  SchemaWithSubtypes() {
    schema.SetName(L"T");
    for (const wchar_t* name : {L"T", L"U", L"V"})
      schema.AddDeclaration(Declaration(name, Point()));
  }

  std::vector<std::weak_ptr<TypeItem>> Roots() {
    std::vector<std::weak_ptr<TypeItem>> roots;
    for (const TypeDeclarationEntry& entry : schema.GetDeclarations())
      roots.push_back(entry.rootItem);
    return roots;
  }

  CTypeSchema schema;
};

TEST_F(SchemaWithSubtypes, KeepRootDeclarationThenClearFreesEveryRootOnce) {
  auto roots = Roots();
  schema.KeepRootDeclaration();
  ASSERT_EQ(schema.GetDeclarations().size(), 1u);
  ASSERT_EQ(schema.GetAllDeclarations().size(), 3u);
  EXPECT_EQ(schema.GetAllDeclarations()[2].name, L"V");
  EXPECT_EQ(schema.GetDeclarations()[0].rootItem, schema.GetAllDeclarations()[0].rootItem);
  ASSERT_TRUE(schema.BuildInstance());

  schema.Clear();
  EXPECT_TRUE(schema.GetDeclarations().empty());
  EXPECT_TRUE(schema.GetAllDeclarations().empty());
  EXPECT_EQ(schema.GetRootVariable(), nullptr);
  for (const auto& root : roots)
    EXPECT_TRUE(root.expired());
}

TEST_F(SchemaWithSubtypes, KeepRootDeclarationLeavesASingleDeclaration) {
  CTypeSchema single;
  single.AddDeclaration(Declaration(L"T", Point()));
  single.KeepRootDeclaration();
  EXPECT_EQ(single.GetDeclarations().size(), 1u);
  EXPECT_TRUE(single.GetAllDeclarations().empty());
}

TEST_F(SchemaWithSubtypes, CopiesShareItemsAndVariablesUntilTheLastLetsGo) {
  ASSERT_TRUE(schema.CreateInstance(L"p"));
  std::weak_ptr<TypeItem> root = schema.GetDeclarations()[0].rootItem;
  auto copy = std::make_shared<CTypeSchema>();
  copy->CopySchemaFrom(schema);
  ASSERT_EQ(copy->GetRootVariable(), schema.GetRootVariable());

  // A new instance of the original leaves the copy's variables alone.
  ASSERT_TRUE(schema.CreateInstance(L"q"));
  EXPECT_EQ(copy->GetRootVariable()->GetName(), L"p");
  schema.Clear();
  EXPECT_EQ(copy->GetRootVariable()->GetName(), L"p");
  EXPECT_EQ(copy->GetNamedInstances().rbegin()->second->GetName(), L"p:y");
  EXPECT_FALSE(root.expired());

  copy.reset();
  EXPECT_TRUE(root.expired());
}

TEST_F(SchemaWithSubtypes, SetTypeNameKeepsTheDeclaredName) {
  schema.SetTypeName(L"Renamed");
  const TypeDeclarationEntry& root = schema.GetDeclarations()[0];
  EXPECT_EQ(schema.GetName(), L"Renamed");
  EXPECT_EQ(root.name, L"Renamed");
  EXPECT_EQ(root.rootItem->originTypeName, L"Renamed");
  EXPECT_EQ(root.declaredName, L"T");
  EXPECT_EQ(schema.GetDeclarations()[1].name, L"U");
}

TEST_F(SchemaWithSubtypes, CopyFromMakesIndependentItems) {
  CTypeSchema other;
  schema.GetSourceSchemas().push_back(&other);
  schema.SetFileOrigin(L"/types/t.zdt");
  ASSERT_TRUE(schema.CreateInstance(L"p"));

  CTypeSchema copy;
  copy.CopyFrom(schema);
  ASSERT_EQ(copy.GetDeclarations().size(), 3u);
  const TypeItem& copied = *copy.GetDeclarations()[0].rootItem;
  const TypeItem& original = *schema.GetDeclarations()[0].rootItem;
  EXPECT_NE(&copied, &original);
  EXPECT_EQ(copied.children[0].boundVariable, original.children[0].boundVariable);
  EXPECT_EQ(copy.GetSourceSchemas(), std::vector<CTypeSchema*>{&other});
  EXPECT_EQ(copy.GetName(), L"T");
  EXPECT_EQ(copy.GetInstanceName(), L"p");
  EXPECT_EQ(copy.GetFilePath(), L"/types/t.zdt");
  EXPECT_EQ(copy.GetRootVariable(), nullptr);

  // Names and sources come along; the folder and the full macro names stay the target's.
  schema.SetPatternNames(L"Lib:P", L"P");
  schema.SetDataSource(L"", L"/d/in.txt", L"in.txt");
  schema.SetCurrentSource(L"/types/t.zdt", L"t.zdt", L"");
  CTypeSchema named;
  named.SetPatternNames(L"Own:Q", L"Q");
  named.CopyFrom(schema);
  EXPECT_EQ(named.GetFileName(), L"t.zdt");
  EXPECT_EQ(named.GetFolder(), L"");
  EXPECT_EQ(named.GetPatternNames().full, L"Own:Q");
  EXPECT_EQ(named.GetPatternNames().shortName, L"P");
  EXPECT_EQ(named.GetDataFilePath(), L"/d/in.txt");
  EXPECT_EQ(named.GetCurrentFileName(), L"t.zdt");
  EXPECT_NE(named.GetUniqueId(), schema.GetUniqueId());

  ASSERT_TRUE(copy.CreateInstance(L"c"));
  EXPECT_EQ(schema.GetRootVariable()->GetName(), L"p");
  EXPECT_EQ(original.children[0].boundVariable->GetName(), L"p:x");
}

TEST_F(SchemaWithSubtypes, CopyFromAnEmptySchemaKeepsTheSourceSchemas) {
  CTypeSchema other;
  schema.GetSourceSchemas().push_back(&other);
  schema.CopyFrom(CTypeSchema());
  EXPECT_TRUE(schema.GetDeclarations().empty());
  EXPECT_EQ(schema.GetSourceSchemas(), std::vector<CTypeSchema*>{&other});
}

TEST_F(SchemaWithSubtypes, WrapRootInList) {
  schema.SetTypeName(L"T");
  ASSERT_TRUE(schema.CreateInstance(L"p"));
  schema.WrapRootInList();
  EXPECT_EQ(schema.GetRootVariable(), nullptr);
  EXPECT_EQ(schema.GetInstanceEntryCount(), 0);

  const TypeItem& root = *schema.GetDeclarations()[0].rootItem;
  EXPECT_EQ(root.categoryKind, VariableKind::List);
  EXPECT_EQ(root.typeGroup.source, L"CATEGORY");
  EXPECT_EQ(root.nameGroup.offset, -1);
  EXPECT_EQ(root.originTypeName, L"");
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0].categoryKind, VariableKind::Sequence);
  EXPECT_EQ(root.children[0].children.size(), 2u);
  EXPECT_EQ(root.children[0].originTypeName, L"");

  ASSERT_TRUE(schema.CreateInstance(L"p"));
  EXPECT_EQ(schema.GetRootVariable()->GetKind(), VariableKind::List);
  EXPECT_EQ(schema.GetInstanceEntryCount(), 6);
}

TEST(SchemaRanges, CollectTopLevelItemsTakesTheTopLevelOnly) {
  CTypeSchema schema;
  schema.AddDeclaration(Declaration(
      L"T", Sequence(L"", {Element(L"a", VariableKind::Integer),
                           Sequence(L"s", {Element(L"b", VariableKind::Integer)}), Literal(L"'x'")})));
  ASSERT_TRUE(schema.BuildInstance());
  const auto& entries = schema.GetInstanceEntries();
  ASSERT_EQ(entries.size(), 7u);

  std::vector<ItemRange> items;
  schema.CollectTopLevelItems(1, 5, items);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(std::make_pair(items[0].first, items[0].last), std::make_pair(1, 1));
  EXPECT_EQ(std::make_pair(items[1].first, items[1].last), std::make_pair(2, 4));
  EXPECT_EQ(std::make_pair(items[2].first, items[2].last), std::make_pair(5, 5));
  EXPECT_EQ(items[1].variable, entries[2].variable);
  EXPECT_EQ(items[2].variable->GetValue(), L"'x'");

  items.clear();
  schema.CollectTopLevelItems(3, 3, items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].variable->GetName(), L":s:b");
}

class FailingVariable final : public CTextVariable {
public:
  FailingVariable() : CTextVariable(VariableKind::String, std::wstring(L"fails")) { CreateValue(); }
  bool AssignFrom(CVariable&, LoopStack*) override { return false; }
};

class OpenSchema : public CTypeSchema {
public:
  using CTypeSchema::MutableNamedInstances;
};

TEST(SchemaAssignment, StopsAtTheFirstFailingPair) {
  auto type = [] {
    return Declaration(L"T", Sequence(L"", {Element(L"a", VariableKind::String), Element(L"b", VariableKind::String),
                                            Element(L"c", VariableKind::String)}));
  };
  OpenSchema source;
  OpenSchema target;
  source.AddDeclaration(type());
  target.AddDeclaration(type());
  ASSERT_TRUE(source.CreateInstance(L"s"));
  ASSERT_TRUE(target.CreateInstance(L"t"));
  for (auto& [index, variable] : source.GetNamedInstances())
    variable->SetValue(L"v" + std::to_wstring(index));

  EXPECT_TRUE(target.AssignInstanceValues(source, nullptr));
  EXPECT_EQ(target.GetNamedInstances().at(3)->GetValue(), L"v3");

  for (auto& [index, variable] : target.GetNamedInstances())
    variable->ClearValue();
  FailingVariable failing;
  auto& named = target.MutableNamedInstances();
  named.at(2) = &failing; // the third pair: b
  EXPECT_FALSE(target.AssignInstanceValues(source, nullptr));
  EXPECT_EQ(named.at(0)->GetValue(), L"v0");
  EXPECT_EQ(named.at(1)->GetValue(), L"v1");
  EXPECT_EQ(named.at(3)->GetValue(), L"");
}

class SchemaLocations : public MessageFixture {
protected:
  SchemaLocations() {
    WriteBytes(dir / "t.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::T = ::SEQUENCE{ x::INTEGER\n"
                              "  x::STRING }\n$\n$END ZOP VERSION=\"1.0.0\"$\n");
    schema.SetFileOrigin(dir.wide("t.zdt"));
  }

  TempDir dir;
  CTypeSchema schema;
};

TEST_F(SchemaLocations, ItemLocationSearchesBackwardsFromTheOffset) {
  TypeItem item = Element(L"x", VariableKind::String, L"STRING");
  item.offset = 76; // the read offset behind "STRING }"
  TypeMessageLocation at = schema.MakeItemLocation(item);
  EXPECT_EQ(at.entityName, dir.wide("t.zdt"));
  EXPECT_EQ(at.lineNumber, 4);
  EXPECT_EQ(at.lineText, L"  x::STRING }");
  EXPECT_EQ(at.position, 6);
  EXPECT_EQ(at.positionMark, L"     ^");
  EXPECT_EQ(at.elementName, L"x");
  EXPECT_EQ(at.subjectText, L"STRING");

  CTypeSchema stream;
  stream.SetStreamOrigin(L"inline");
  at = stream.MakeItemLocation(item);
  EXPECT_EQ(at.entityName, L"inline");
  EXPECT_EQ(std::make_pair(at.lineNumber, at.position), std::make_pair(1, 1));
}

TEST_F(SchemaLocations, DeclarationAndLineLocations) {
  TypeMessageLocation at = schema.MakeDeclarationLocation(Declaration(L"T", Point(), 3));
  EXPECT_EQ(at.lineNumber, 3);
  EXPECT_EQ(at.lineText, L"::T = ::SEQUENCE{ x::INTEGER");
  EXPECT_EQ(at.positionMark, L"^");
  EXPECT_EQ(at.position, -1);
  EXPECT_EQ(at.subjectText, L"T");

  at = schema.MakeLineLocation(2);
  EXPECT_EQ(at.lineText, L"$TYPE");
  EXPECT_EQ(at.subjectText, L"");
}

} // namespace
} // namespace zop
