// The instance a data parse fills: its entries, names and list placements, the
// structural rules a type must meet first, and instances built again and again.
#include "runtime/MessageIds.h"
#include "tests/support/AllocatedBytes.h"
#include "tests/support/Text.h"
#include "tests/types/DataParseSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace zop {
namespace {

using namespace test;

class DataParseInstance : public DataParseFixture {
protected:
  // Instance I of a copy of the declared type, as a parse gets it.
  bool Instantiate(const std::u16string& declarations) {
    if (!Declare(declarations))
      return false;
    data = std::make_unique<CTypeSchema>();
    data->CopyFrom(*declared);
    const bool ok = data->CreateInstance(u"I");
    output = Output();
    return ok;
  }
  CVariable& At(std::size_t index) const { return *data->GetInstanceEntries().at(index).variable; }
};

TEST_F(DataParseInstance, EntriesNamesAndPlacements) {
  ASSERT_TRUE(Instantiate(u"{ n::INTEGER items::LIST{ s::STRING } }")) << output;
  using enum EntryMarker;
  std::vector<std::pair<std::int32_t, EntryMarker>> shape;
  std::vector<std::u16string> names;
  std::vector<std::int32_t> placements;
  for (const InstanceEntry& entry : data->GetInstanceEntries()) {
    shape.emplace_back(entry.group, entry.marker);
    if (entry.marker != GroupEnd) {
      names.push_back(entry.variable->GetName());
      placements.push_back(entry.variable->GetPlacementCode());
    }
  }
  EXPECT_EQ(shape, (std::vector<std::pair<std::int32_t, EntryMarker>>{
                       {1, GroupBegin}, {2, Single}, {2, GroupBegin}, {3, Single}, {2, GroupEnd}, {1, GroupEnd}}));
  EXPECT_EQ(std::make_pair(At(2).GetFirstIndex(), At(2).GetLastIndex()), std::make_pair(2, 4));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"I", u"I:n", u"I:items", u"I:items:s"}));
  EXPECT_EQ(placements, (std::vector<std::int32_t>{0, 0, 3, 2}));
  EXPECT_EQ(At(3).GetParent(), &At(2));
  EXPECT_EQ(At(2).GetParent(), nullptr);
  EXPECT_EQ(Find(u"I:items:s"), &At(3));
}

TEST_F(DataParseInstance, ListInAList) {
  ASSERT_TRUE(Instantiate(u"{ outer::LIST{ inner::LIST{ v::INTEGER } } }")) << output;
  CVariableZOPCategoryList* outer = List(u"I:outer");
  CVariableZOPCategoryList* inner = List(u"I:outer:inner");
  ASSERT_TRUE(outer && inner);
  EXPECT_EQ(outer->GetPlacementCode(), 3);
  EXPECT_EQ(inner->GetPlacementCode(), 1);
  EXPECT_EQ(inner->GetEnclosingList(), outer);
  EXPECT_EQ(Find(u"I:outer:inner:v")->GetParent(), inner);
}

TEST_F(DataParseInstance, UnnamedElementsAreNamedByTheirIndex) {
  ASSERT_TRUE(Instantiate(u"{ a::INTEGER b::STRING ::INTEGER ';' }")) << output;
  EXPECT_EQ(At(3).GetName(), u"3");
  EXPECT_EQ(At(4).GetName(), u"4");
  EXPECT_EQ(At(2).GetName(), u"I:b");
}

// The check instantiates the type, so it reports every rule once and fails.
TEST_F(DataParseInstance, StructuralRules) {
  struct Case {
    const char16_t* type;
    int id;
    const char* text;
  };
  const Case cases[] = {
      {u"{}", msg::ERR_DECL_TYPE_CAT_2, "Structure category ::SEQUENCE must have at least one element"},
      {u"{ l::LINE{} }", msg::ERR_DECL_TYPE_CAT_2, "Structure category ::LINE must have at least one element"},
      {u"{ ::CHOICE{ ::INTEGER } }", msg::ERR_DECL_TYPE_CAT_3, "Structure category ::CHOICE must have at least two elements"},
      {u"{ ::NESTED{ '(' ::INTEGER } }", msg::ERR_DECL_TYPE_CAT_7, "Last element of structure category ::NESTED must be a literal"},
      {u"{ ::NESTED{ ::INTEGER '(' ')' } }", msg::ERR_DECL_TYPE_CAT_6,
       "First element of structure category ::NESTED must be a literal"},
      {u"{ '' }", msg::ERR_DECL_TYPE_LIT_3, "A literal must not be empty"},
      {u"{ '  ' }", msg::ERR_DECL_TYPE_LIT_4, "must not consist of whitespaces only."},
      {u"{ x::INTEGER x::FLOAT }", msg::ERR_DECL_TYPE_ELEM_6, "Element name x already in use for this structure category"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.type));
    EXPECT_FALSE(Declare(c.type));
    EXPECT_EQ(MessageSymbols(output), Symbols({c.id})) << output;
    EXPECT_NE(output.find(c.text), std::string::npos) << output;
  }
  // A blank is a valid strict literal.
  EXPECT_TRUE(Instantiate(uR"({ " " })")) << output;
  EXPECT_EQ(MessageSymbols(output), Symbols({}));
}

TEST_F(DataParseInstance, DuplicateNamePointsAtTheSecondName) {
  EXPECT_FALSE(Declare(u"{ x::INTEGER x::FLOAT }"));
  // The second x stands in column 30 of line 3.
  EXPECT_NE(output.find("::T = ::SEQUENCE{ x::INTEGER x::FLOAT }\n" + std::string(29, ' ') +
                        "^\nAt line 3 near position 30 of Type"),
            std::string::npos)
      << output;
}

// One schema instantiated and parsed again and again: every instance starts empty and
// memory does not grow.
TEST_F(DataParseInstance, RepeatedInstancesOfOneSchema) {
  ASSERT_TRUE(Declare(u"{ l::LIST{ n::INTEGER ',' } o::OPTION{ d::DISTANCE{ ';' } } }"));
  data = std::make_unique<CTypeSchema>();
  data->CopyFrom(*declared);
  data->SetDataSource(u"", dataPath(), u"data.txt");
  std::size_t atTen = 0;
  for (int cycle = 1; cycle <= 1000; ++cycle) {
    ASSERT_TRUE(data->CreateInstance(u"I")) << cycle;
    data->GetInput().SetText(u"1,2,3, x;\n", 0);
    ASSERT_TRUE(data->ParseCreateInstanceFromType(caller, u"data.txt", rootName, u"I")) << cycle;
    ASSERT_EQ(Texts(u"I:l", u"I:l:n"), (std::vector<std::u16string>{u"1", u"2", u"3"})) << cycle;
    if (cycle == 10) {
      Output(); // the captured console text is no heap memory of the test
      atTen = AllocatedBytes();
    }
  }
  EXPECT_EQ(Value(u"I:o:d"), u" x"); // DISTANCE keeps the blank it skipped
  EXPECT_LT(AllocatedBytes(), atTen + 64 * 1024);
  EXPECT_EQ(MessageSymbols(Output()), Symbols({}));
}

// Types that list each other as referenced types: the search for the declaring type
// ends, and its first match is the first type in depth-first order.
TEST_F(DataParseInstance, TypesThatReferToEachOther) {
  CTypeSchema a;
  CTypeSchema b;
  a.SetName(u"A");
  b.SetName(u"B");
  a.GetSourceSchemas().push_back(&b);
  b.GetSourceSchemas().push_back(&a);
  std::vector<const CTypeSchema*> out;
  CTypeSchema::CollectReferencedTypes(out, {&a});
  EXPECT_EQ(out, (std::vector<const CTypeSchema*>{&a, &b}));

  ASSERT_TRUE(Instantiate(u"{ x::INTEGER }")) << output;
  data->SetName(u"T"); // the root takes the type's name as its item name
  ASSERT_TRUE(data->CreateInstance(u"I"));
  CTypeSchema other;
  other.SetName(u"T");
  other.SetFileOrigin(u"/elsewhere/other.zdt");
  other.GetSourceSchemas().push_back(data.get());
  data->GetSourceSchemas().push_back(&other);
  data->GetSourceSchemas().push_back(&a);
  data->GetInput().SetText(u"5\n", 0);
  const DataMessageLocation location = data->MakeDataLocation(0, 0);
  EXPECT_EQ(location.userTypeFile, u"/elsewhere/other.zdt");
  EXPECT_EQ(location.elementLabel, u"I");
}

} // namespace
} // namespace zop
