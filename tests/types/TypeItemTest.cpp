/*
 * Checks the value semantics of item trees and declaration entries: copying or assigning an item
 * duplicates its children but keeps pointing at the same variables. The fixture builds a two-level
 * tree and binds two of its nodes to variables that it owns, and its tests copy, assign or reset
 * that tree. A declaration entry differs, as its plain copy shares the root item and DeepCopy
 * makes a new one.
 */
#include "tests/support/Text.h"
#include "tests/types/TypeItemBuilder.h"
#include "types/TypeItem.h"
#include "variables/ElementaryVariables.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

using namespace test;

class Items : public ::testing::Test {
protected:
  Items() {
    tree = Sequence(u"", {Element(u"a", VariableKind::Integer),
                          Sequence(u"inner", {Element(u"b", VariableKind::String), Literal(u"';'")})});
    tree.boundVariable = &rootVariable;
    tree.children[1].children[0].boundVariable = &leafVariable;
  }

  // Declared before tree and so destroyed after it, since the tree keeps only their addresses.
  CVariableZOPString rootVariable{u"root"};
  CVariableZOPString leafVariable{u"leaf"};
  TypeItem tree;
};

TEST_F(Items, DeepCopyIsIndependentAndSharesVariables) {
  TypeItem copy = tree;
  // Both changes are made inside the inner sequence, so a copy that shared it would show them in
  // tree.
  copy.children[1].children[0].nameGroup.value = u"changed";
  copy.children[1].children.pop_back();

  EXPECT_EQ(tree.children[1].children[0].nameGroup.value, u"b");
  EXPECT_EQ(tree.children[1].children.size(), 2u);
  EXPECT_EQ(copy.boundVariable, &rootVariable);
  EXPECT_EQ(copy.children[1].children[0].boundVariable, &leafVariable);
}

TEST_F(Items, AssignmentFromItselfOrFromItsOwnSubtree) {
  TypeItem& self = tree;
  tree = self;
  ASSERT_EQ(tree.children.size(), 2u);
  EXPECT_EQ(tree.children[1].children[1].literalGroup.value, u"';'");

  tree = tree.children[1]; // the source lives inside the replaced children
  EXPECT_EQ(tree.nameGroup.value, u"inner");
  ASSERT_EQ(tree.children.size(), 2u);
  EXPECT_EQ(tree.children[0].boundVariable, &leafVariable);
}

TEST_F(Items, ResetDropsChildrenAndVariable) {
  tree.Reset();
  EXPECT_EQ(tree.form, TypeItemForm::Unset);
  EXPECT_TRUE(tree.children.empty());
  EXPECT_EQ(tree.boundVariable, nullptr);
  EXPECT_EQ(tree.nameGroup.offset, -1);
  EXPECT_EQ(tree.line, -1);
}

TEST(DeclarationEntry, CopiesShareTheRootDeepCopiesDoNot) {
  TypeDeclarationEntry entry = Declaration(u"T", Sequence(u"", {Element(u"a", VariableKind::Integer)}));
  TypeDeclarationEntry shared = entry;
  TypeDeclarationEntry deep = entry.DeepCopy();
  EXPECT_EQ(shared.rootItem, entry.rootItem);
  ASSERT_NE(deep.rootItem, entry.rootItem);
  deep.rootItem->children.clear();
  EXPECT_EQ(entry.rootItem->children.size(), 1u);
  EXPECT_EQ(deep.name, u"T");
}

} // namespace
} // namespace zop
