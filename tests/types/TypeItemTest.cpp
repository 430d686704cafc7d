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
    tree = Sequence(L"", {Element(L"a", VariableKind::Integer),
                          Sequence(L"inner", {Element(L"b", VariableKind::String), Literal(L"';'")})});
    tree.boundVariable = &rootVariable;
    tree.children[1].children[0].boundVariable = &leafVariable;
  }

  CVariableZOPString rootVariable{L"root"};
  CVariableZOPString leafVariable{L"leaf"};
  TypeItem tree;
};

TEST_F(Items, DeepCopyIsIndependentAndSharesVariables) {
  TypeItem copy = tree;
  copy.children[1].children[0].nameGroup.value = L"changed";
  copy.children[1].children.pop_back();

  EXPECT_EQ(tree.children[1].children[0].nameGroup.value, L"b");
  EXPECT_EQ(tree.children[1].children.size(), 2u);
  EXPECT_EQ(copy.boundVariable, &rootVariable);
  EXPECT_EQ(copy.children[1].children[0].boundVariable, &leafVariable);
}

TEST_F(Items, AssignmentFromItselfOrFromItsOwnSubtree) {
  TypeItem& self = tree;
  tree = self;
  ASSERT_EQ(tree.children.size(), 2u);
  EXPECT_EQ(tree.children[1].children[1].literalGroup.value, L"';'");

  tree = tree.children[1]; // the source lives inside the replaced children
  EXPECT_EQ(tree.nameGroup.value, L"inner");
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
  TypeDeclarationEntry entry = Declaration(L"T", Sequence(L"", {Element(L"a", VariableKind::Integer)}));
  TypeDeclarationEntry shared = entry;
  TypeDeclarationEntry deep = entry.DeepCopy();
  EXPECT_EQ(shared.rootItem, entry.rootItem);
  ASSERT_NE(deep.rootItem, entry.rootItem);
  deep.rootItem->children.clear();
  EXPECT_EQ(entry.rootItem->children.size(), 1u);
  EXPECT_EQ(deep.name, L"T");
}

} // namespace
} // namespace zop
