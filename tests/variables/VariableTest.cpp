#include "tests/support/Text.h"
#include "tests/variables/VariableTestSupport.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"
#include "variables/Variable.h"

#include <gtest/gtest.h>
#include <memory>
#include <string_view>
#include <vector>

namespace zop {
namespace {

TEST(Variable, Describe) {
  struct Case {
    std::int32_t first, last;
    std::u16string name, label;
  } cases[] = {
      {4, 4, u"total", u"[4] total"},
      {-1, -1, u"total", u"[-1] total"},
      {3, 7, u"items", u"[3, 7] items"},
  };
  for (const Case& c : cases) {
    CVariableZOPString variable(1, c.first, c.last);
    variable.SetName(c.name);
    EXPECT_EQ(variable.Describe(), c.label);
  }
}

TEST(Variable, SetIndexRange) {
  test::FakeTypeSchema schema;
  schema.entryCount = 5;
  CVariableZOPString inInstance(1, 2, 2);
  inInstance.SetInstanceSchema(&schema);
  inInstance.SetIndexRange(-1, -1);
  EXPECT_EQ(inInstance.GetInstanceIndices(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(inInstance.GetFirstIndex(), -1);
  EXPECT_EQ(inInstance.GetLastIndex(), -1);

  inInstance.SetIndexRange(2, 4);
  EXPECT_EQ(inInstance.GetInstanceIndices(), (std::vector<std::int32_t>{2, 3, 4}));
  EXPECT_EQ(inInstance.GetFirstIndex(), 2);

  CVariableZOPString alone(u"s");
  alone.SetIndexRange(-1, -1);
  EXPECT_EQ(alone.GetInstanceIndices(), (std::vector<std::int32_t>{-1}));
}

TEST(Variable, SetOwnerTakesDeclarationSourceAndLine) {
  struct Case {
    std::u16string path, stream, source;
  } cases[] = {
      {u"C:/proj/gen/Main.zop", u"", u"Main.zop"},
      {u"/proj/gen/Main.zop", u"", u"Main.zop"},
      {u"gen/Main.zop", u"", u"gen/Main.zop"},
      {u"", u"INPUT", u"INPUT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::FakeOwner owner;
    owner.filePath = c.path;
    owner.streamName = c.stream;
    owner.currentLine = 12;
    CVariableZOPString variable(u"V");
    variable.SetOwner(owner);
    EXPECT_EQ(variable.GetDeclarationSource(), c.source);
    EXPECT_EQ(variable.GetQualifiedName(), c.source + u"@V");
    EXPECT_EQ(variable.GetDeclarationLine(), 12);
    EXPECT_EQ(variable.GetOwner(), &owner);
  }
}

TEST(Variable, IsInScopeOf) {
  CVariableZOPString variable(1, 4, 6);
  struct Case {
    std::u16string name, prefix;
    std::int32_t first, last;
    bool inScope;
  } cases[] = {
      {u"Data:items:name", u"Data:items", 0, 9, true},
      {u"Data:items", u"Data:items", 0, 9, true},
      {u"Data:items:name", u"Data:item", 0, 9, false}, // 's' follows, not ':'
      {u"Data:items:name", u"Data:items", 5, 9, false}, // starts before first
      {u"Data:items:name", u"Data:items", 0, 5, false}, // ends after last
      {u"Data:items:name", u"Data:items", 4, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    EXPECT_EQ(variable.IsInScopeOf(c.name, c.prefix, c.first, c.last), c.inScope);
  }
}

// The sharer sees the owner's writes; releasing the sharer frees nothing; after the
// owner's release the sharer still reads the text, which goes with the last holder.
TEST(Variable, SharedTextIsFreedOnceAndNeverDangles) {
  auto owner = std::make_unique<CVariableZOPString>(u"owner");
  CVariableZOPString sharer(u"sharer");
  owner->CreateValue();
  sharer.CreateValue();
  owner->SetValue(u"abc");
  sharer.ShareValueOf(*owner);
  sharer.SetOwnsValue(false);
  EXPECT_EQ(sharer.GetValue(), u"abc");
  owner->SetValue(u"abcd");
  EXPECT_EQ(sharer.GetValue(), u"abcd");

  // A copy between variables that share one text is no copy.
  EXPECT_TRUE(sharer.AssignFrom(*owner, nullptr));
  EXPECT_EQ(owner->GetValue(), u"abcd");

  sharer.ReleaseValue();
  EXPECT_TRUE(sharer.HasValue());
  EXPECT_EQ(owner->GetValue(), u"abcd");
  owner->ReleaseValue();
  EXPECT_FALSE(owner->HasValue());
  owner.reset();
  EXPECT_EQ(sharer.GetValue(), u"abcd");
}

// A part of another text becomes the value, into the text a sharer sees as well; a kind
// with a value of its own takes it through SetValue. The parsed text likewise.
TEST(Variable, AssignValueTakesAPartOfAnotherText) {
  const std::u16string input = u"  key = value;";
  const std::u16string_view key = std::u16string_view(input).substr(2, 3);

  CVariableZOPString owner(u"owner");
  CVariableZOPString sharer(u"sharer");
  owner.CreateValue();
  sharer.ShareValueOf(owner);
  sharer.SetOwnsValue(false);
  owner.AssignValue(key);
  EXPECT_EQ(owner.GetValue(), u"key");
  EXPECT_EQ(sharer.GetValue(), u"key");
  owner.AssignValue(owner.GetValue().substr(1)); // a part of its own value
  EXPECT_EQ(sharer.GetValue(), u"ey");

  CVariableZOPString fresh(u"fresh"); // no value created yet
  fresh.AssignValue(key);
  EXPECT_EQ(fresh.GetValue(), u"key");

  CVariableZOPCategoryList list(u"l");
  list.CreateValue();
  list.AssignValue(key);
  EXPECT_EQ(list.GetValue(), u"key");

  owner.AssignParsedText(std::u16string_view(input).substr(8, 5));
  EXPECT_EQ(owner.GetParsedText(), u"value");
  owner.Reset();
  EXPECT_EQ(owner.GetParsedText(), u"");
}

// A text given up becomes the value, in the text a sharer sees as well; any other kind
// takes it through SetValue.
TEST(Variable, TakeValueKeepsTheGivenText) {
  CVariableZOPStream owner(u"owner");
  CVariableZOPStream sharer(u"sharer");
  owner.CreateValue();
  sharer.ShareValueOf(owner);
  sharer.SetOwnsValue(false);
  std::u16string text(1000, u'x');
  const char16_t* room = text.data();
  owner.TakeValue(std::move(text));
  EXPECT_EQ(owner.GetValue().data(), room); // moved, not copied
  EXPECT_EQ(sharer.GetValue(), std::u16string(1000, u'x'));

  CVariableZOPStream fresh(u"fresh"); // no value created yet
  fresh.TakeValue(u"abc");
  EXPECT_EQ(fresh.GetValue(), u"abc");

  CVariableZOPCategoryList list(u"l");
  list.CreateValue();
  list.TakeValue(u"abc");
  EXPECT_EQ(list.GetValue(), u"abc");
}

TEST(Variable, AssignFromCopiesAcrossKinds) {
  CVariableZOPInteger number(u"n");
  CVariableZOPString text(u"s");
  number.CreateValue();
  text.CreateValue();
  number.SetValue(u"42");
  EXPECT_TRUE(text.AssignFrom(number, nullptr));
  number.SetValue(u"7");
  EXPECT_EQ(text.GetValue(), u"42");
}

TEST(Variable, KindClasses) {
  EXPECT_TRUE(CVariable::IsElementaryKind(VariableKind::Stream));
  EXPECT_TRUE(CVariable::IsElementaryKind(VariableKind::WhiteSpaces));
  EXPECT_FALSE(CVariable::IsElementaryKind(VariableKind::RecursionId));
  EXPECT_TRUE(CVariable::IsCategoryKind(VariableKind::Sequence));
  EXPECT_TRUE(CVariable::IsCategoryKind(VariableKind::Recursion));
  EXPECT_FALSE(CVariable::IsCategoryKind(VariableKind::Directory));
}

} // namespace
} // namespace zop
