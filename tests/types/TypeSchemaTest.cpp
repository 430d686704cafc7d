/*
 * Checks how a type schema holds its declarations and variables, copies them and reports places in
 * its text. AddDeclaration fills the schema, with the first entry as the root; BuildInstance or
 * CreateInstance then makes the variables and a flat list of entries in which a category has an
 * opening and a closing entry. The two ways of copying differ: CopySchemaFrom shares items and
 * variables, while CopyFrom duplicates the items and leaves the target without an instance.
 */
#include "foundation/Text16.h"
#include "tests/support/TempDir.h"
#include "tests/support/Text.h"
#include "tests/types/TypeItemBuilder.h"
#include "tests/variables/VariableTestSupport.h"
#include "types/TypeSchema.h"
#include "variables/Variable.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

using namespace test;

TypeItem Point() {
  return Sequence(u"", {Element(u"x", VariableKind::Integer), Element(u"y", VariableKind::Integer)});
}

class SchemaWithSubtypes : public MessageFixture {
protected:
  SchemaWithSubtypes() {
    schema.SetName(u"T");
    // T comes first and so is the root declaration; U and V are the subtypes.
    for (const char16_t* name : {u"T", u"U", u"V"})
      schema.AddDeclaration(Declaration(name, Point()));
  }

  std::vector<std::weak_ptr<TypeItem>> Roots() {
    // Weak pointers watch the root items without keeping them alive.
    std::vector<std::weak_ptr<TypeItem>> roots;
    for (const TypeDeclarationEntry& entry : schema.GetDeclarations())
      roots.push_back(entry.rootItem);
    return roots;
  }

  CTypeSchema schema;
};

TEST_F(SchemaWithSubtypes, KeepRootDeclarationThenClearFreesEveryRootOnce) {
  // Taken while the declarations still list all three roots, as the next call cuts that list to
  // one.
  auto roots = Roots();
  schema.KeepRootDeclaration();
  ASSERT_EQ(schema.GetDeclarations().size(), 1u);
  // The full list keeps the subtypes and shares the root item with the short one, so Clear has to
  // let go of both lists before the root can be freed.
  ASSERT_EQ(schema.GetAllDeclarations().size(), 3u);
  EXPECT_EQ(schema.GetAllDeclarations()[2].name, u"V");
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
  single.AddDeclaration(Declaration(u"T", Point()));
  single.KeepRootDeclaration();
  EXPECT_EQ(single.GetDeclarations().size(), 1u);
  // With no subtypes to set aside, the full list stays empty.
  EXPECT_TRUE(single.GetAllDeclarations().empty());
}

TEST_F(SchemaWithSubtypes, CopiesShareItemsAndVariablesUntilTheLastLetsGo) {
  ASSERT_TRUE(schema.CreateInstance(u"p"));
  std::weak_ptr<TypeItem> root = schema.GetDeclarations()[0].rootItem;
  auto copy = std::make_shared<CTypeSchema>();
  copy->CopySchemaFrom(schema);
  ASSERT_EQ(copy->GetRootVariable(), schema.GetRootVariable());

  // A new instance of the original leaves the copy's variables alone.
  ASSERT_TRUE(schema.CreateInstance(u"q"));
  EXPECT_EQ(copy->GetRootVariable()->GetName(), u"p");
  schema.Clear();
  EXPECT_EQ(copy->GetRootVariable()->GetName(), u"p");
  EXPECT_EQ(copy->GetNamedInstances().rbegin()->second->GetName(), u"p:y");
  // The original has been cleared, so the copy alone keeps the item alive until it is reset below.
  EXPECT_FALSE(root.expired());

  copy.reset();
  EXPECT_TRUE(root.expired());
}

TEST_F(SchemaWithSubtypes, SetTypeNameKeepsTheDeclaredName) {
  // Renames the schema, its first declaration and the origin type of that root item together.
  schema.SetTypeName(u"Renamed");
  const TypeDeclarationEntry& root = schema.GetDeclarations()[0];
  EXPECT_EQ(schema.GetName(), u"Renamed");
  EXPECT_EQ(root.name, u"Renamed");
  EXPECT_EQ(root.rootItem->originTypeName, u"Renamed");
  EXPECT_EQ(root.declaredName, u"T");
  EXPECT_EQ(schema.GetDeclarations()[1].name, u"U");
}

TEST_F(SchemaWithSubtypes, CopyFromMakesIndependentItems) {
  CTypeSchema other;
  schema.GetSourceSchemas().push_back(&other);
  schema.SetFileOrigin(u"/types/t.zdt");
  ASSERT_TRUE(schema.CreateInstance(u"p"));

  CTypeSchema copy;
  copy.CopyFrom(schema);
  ASSERT_EQ(copy.GetDeclarations().size(), 3u);
  const TypeItem& copied = *copy.GetDeclarations()[0].rootItem;
  const TypeItem& original = *schema.GetDeclarations()[0].rootItem;
  EXPECT_NE(&copied, &original);
  // The items are new, but they still point at the source's variables until the copy creates an
  // instance of its own.
  EXPECT_EQ(copied.children[0].boundVariable, original.children[0].boundVariable);
  EXPECT_EQ(copy.GetSourceSchemas(), std::vector<CTypeSchema*>{&other});
  EXPECT_EQ(copy.GetName(), u"T");
  EXPECT_EQ(copy.GetInstanceName(), u"p");
  EXPECT_EQ(copy.GetFilePath(), u"/types/t.zdt");
  // The instance name was copied, the instance itself wasn't.
  EXPECT_EQ(copy.GetRootVariable(), nullptr);

  // Names and sources come along; the folder and the full macro names stay the target's.
  schema.SetPatternNames(u"Lib:P", u"P");
  schema.SetDataSource(u"", u"/d/in.txt", u"in.txt");
  schema.SetCurrentSource(u"/types/t.zdt", u"t.zdt", u"");
  CTypeSchema named;
  named.SetPatternNames(u"Own:Q", u"Q");
  named.CopyFrom(schema);
  EXPECT_EQ(named.GetFileName(), u"t.zdt");
  EXPECT_EQ(named.GetFolder(), u"");
  EXPECT_EQ(named.GetPatternNames().full, u"Own:Q");
  EXPECT_EQ(named.GetPatternNames().shortName, u"P");
  EXPECT_EQ(named.GetDataFilePath(), u"/d/in.txt");
  EXPECT_EQ(named.GetCurrentFileName(), u"t.zdt");
  EXPECT_NE(named.GetUniqueId(), schema.GetUniqueId());

  // Binds the copy's items only: the source's x must still be bound to p:x.
  ASSERT_TRUE(copy.CreateInstance(u"c"));
  EXPECT_EQ(schema.GetRootVariable()->GetName(), u"p");
  EXPECT_EQ(original.children[0].boundVariable->GetName(), u"p:x");
}

TEST_F(SchemaWithSubtypes, CopyFromAnEmptySchemaKeepsTheSourceSchemas) {
  CTypeSchema other;
  schema.GetSourceSchemas().push_back(&other);
  // An empty source empties the declarations, but the target's list of source schemas survives. A
  // source whose list is filled hands it over, as the test above shows.
  schema.CopyFrom(CTypeSchema());
  EXPECT_TRUE(schema.GetDeclarations().empty());
  EXPECT_EQ(schema.GetSourceSchemas(), std::vector<CTypeSchema*>{&other});
}

TEST_F(SchemaWithSubtypes, WrapRootInList) {
  schema.SetTypeName(u"T");
  ASSERT_TRUE(schema.CreateInstance(u"p"));
  schema.WrapRootInList();
  // Wrapping changes the tree that the instance was built from, so the instance is dropped and has
  // to be created again.
  EXPECT_EQ(schema.GetRootVariable(), nullptr);
  EXPECT_EQ(schema.GetInstanceEntryCount(), 0);

  const TypeItem& root = *schema.GetDeclarations()[0].rootItem;
  EXPECT_EQ(root.categoryKind, VariableKind::List);
  // The list is made by the schema and has no place in any text, so its type source is the fixed
  // word CATEGORY and its name offset is the unset -1.
  EXPECT_EQ(root.typeGroup.source, u"CATEGORY");
  EXPECT_EQ(root.nameGroup.offset, -1);
  EXPECT_EQ(root.originTypeName, u"");
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0].categoryKind, VariableKind::Sequence);
  EXPECT_EQ(root.children[0].children.size(), 2u);
  // SetTypeName had put T on this item; after wrapping, neither the list nor the old root carries
  // it.
  EXPECT_EQ(root.children[0].originTypeName, u"");

  ASSERT_TRUE(schema.CreateInstance(u"p"));
  EXPECT_EQ(schema.GetRootVariable()->GetKind(), VariableKind::List);
  // List opens, sequence opens, x, y, sequence closes, list closes.
  EXPECT_EQ(schema.GetInstanceEntryCount(), 6);
}

TEST(SchemaRanges, CollectTopLevelItemsTakesTheTopLevelOnly) {
  CTypeSchema schema;
  schema.AddDeclaration(Declaration(
      u"T", Sequence(u"", {Element(u"a", VariableKind::Integer),
                           Sequence(u"s", {Element(u"b", VariableKind::Integer)}), Literal(u"'x'")})));
  ASSERT_TRUE(schema.BuildInstance());
  const auto& entries = schema.GetInstanceEntries();
  // Entry 0 opens the root, 1 is a, 2 opens s, 3 is b, 4 closes s, 5 is the literal and 6 closes
  // the root.
  ASSERT_EQ(entries.size(), 7u);

  std::vector<ItemRange> items;
  // Both bounds are included. The category s is taken as one range, 2 to 4, so b isn't listed by
  // itself.
  schema.CollectTopLevelItems(1, 5, items);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(std::make_pair(items[0].first, items[0].last), std::make_pair(1, 1));
  EXPECT_EQ(std::make_pair(items[1].first, items[1].last), std::make_pair(2, 4));
  EXPECT_EQ(std::make_pair(items[2].first, items[2].last), std::make_pair(5, 5));
  EXPECT_EQ(items[1].variable, entries[2].variable);
  EXPECT_EQ(items[2].variable->GetValue(), u"'x'");

  items.clear();
  // The top level is relative to the range: started inside s, it gives b. The instance was built
  // without a name, so b is called :s:b, with nothing before the first colon.
  schema.CollectTopLevelItems(3, 3, items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].variable->GetName(), u":s:b");
}

class FailingVariable final : public CTextVariable {
public:
  FailingVariable() : CTextVariable(VariableKind::String, std::u16string(u"fails")) { CreateValue(); }
  bool AssignFrom(CVariable&, LoopStack*) override { return false; }
};

// Gives the test write access to the named instances, so that one variable can be swapped for a
// failing one.
class OpenSchema : public CTypeSchema {
public:
  using CTypeSchema::MutableNamedInstances;
};

TEST(SchemaAssignment, StopsAtTheFirstFailingPair) {
  auto type = [] {
    return Declaration(u"T", Sequence(u"", {Element(u"a", VariableKind::String), Element(u"b", VariableKind::String),
                                            Element(u"c", VariableKind::String)}));
  };
  OpenSchema source;
  OpenSchema target;
  source.AddDeclaration(type());
  target.AddDeclaration(type());
  ASSERT_TRUE(source.CreateInstance(u"s"));
  ASSERT_TRUE(target.CreateInstance(u"t"));
  // Index 0 is the root sequence, followed by a, b and c, so c gets v3.
  for (auto& [index, variable] : source.GetNamedInstances())
    variable->SetValue(u"v" + ToText(index));

  EXPECT_TRUE(target.AssignInstanceValues(source, nullptr));
  EXPECT_EQ(target.GetNamedInstances().at(3)->GetValue(), u"v3");

  // Clears what the first assignment left, or an untouched c would still hold v3.
  for (auto& [index, variable] : target.GetNamedInstances())
    variable->ClearValue();
  FailingVariable failing;
  auto& named = target.MutableNamedInstances();
  named.at(2) = &failing; // the third pair: b
  EXPECT_FALSE(target.AssignInstanceValues(source, nullptr));
  // Pairs are assigned in index order and nothing is undone on failure: the root and a keep their
  // new values, and c is never reached.
  EXPECT_EQ(named.at(0)->GetValue(), u"v0");
  EXPECT_EQ(named.at(1)->GetValue(), u"v1");
  EXPECT_EQ(named.at(3)->GetValue(), u"");
}

class SchemaLocations : public MessageFixture {
protected:
  SchemaLocations() {
    // Written to disk because the line texts in the locations are read from the file named as the
    // origin.
    WriteBytes(dir / "t.zdt", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$TYPE\n::T = ::SEQUENCE{ x::INTEGER\n"
                              "  x::STRING }\n$\n$END ZOP VERSION=\"1.0.0\"$\n");
    schema.SetFileOrigin(dir.utf16("t.zdt"));
  }

  TempDir dir;
  CTypeSchema schema;
};

TEST_F(SchemaLocations, ItemLocationSearchesBackwardsFromTheOffset) {
  TypeItem item = Element(u"x", VariableKind::String, u"STRING");
  item.offset = 76; // the read offset behind "STRING }"
  TypeMessageLocation at = schema.MakeItemLocation(item);
  EXPECT_EQ(at.entityName, dir.utf16("t.zdt"));
  EXPECT_EQ(at.lineNumber, 4);
  EXPECT_EQ(at.lineText, u"  x::STRING }");
  EXPECT_EQ(at.position, 6);
  EXPECT_EQ(at.positionMark, u"     ^");
  EXPECT_EQ(at.elementName, u"x");
  EXPECT_EQ(at.subjectText, u"STRING");

  CTypeSchema stream;
  stream.SetStreamOrigin(u"inline");
  at = stream.MakeItemLocation(item);
  EXPECT_EQ(at.entityName, u"inline");
  EXPECT_EQ(std::make_pair(at.lineNumber, at.position), std::make_pair(1, 1));
}

TEST_F(SchemaLocations, DeclarationAndLineLocations) {
  // Here the location goes by the line alone: the position is -1 and the mark stands at the start
  // of the line.
  TypeMessageLocation at = schema.MakeDeclarationLocation(Declaration(u"T", Point(), 3));
  EXPECT_EQ(at.lineNumber, 3);
  EXPECT_EQ(at.lineText, u"::T = ::SEQUENCE{ x::INTEGER");
  EXPECT_EQ(at.positionMark, u"^");
  EXPECT_EQ(at.position, -1);
  EXPECT_EQ(at.subjectText, u"T");

  // Lines count from 1, and a bare line has no subject.
  at = schema.MakeLineLocation(2);
  EXPECT_EQ(at.lineText, u"$TYPE");
  EXPECT_EQ(at.subjectText, u"");
}

} // namespace
} // namespace zop
