/*
 * Checks the order of position paths, the map and record types keyed by position and by entry
 * index, and the binary form of dump records. The order decides which paths count as one key and
 * in which sequence elements are walked. The dump tests compare exact bytes, so a changed field
 * order, width or default shows up at once.
 */
#include "tests/support/Text.h"
#include "variables/ElementRecord.h"
#include "variables/ElementaryVariables.h"
#include "variables/InstanceDumpRecord.h"
#include "variables/PositionPath.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zop {
namespace {

// Sets the indices only; list and tentative mark play no part in comparing keys.
PositionPath Path(std::vector<std::int32_t> indices) { return PositionPath{std::move(indices)}; }

TEST(PositionOrder, Table) {
  // Paths of equal length compare index by index, the first difference deciding. With mixed
  // lengths the order can run in a circle: [2,5] comes before [3,0], [3,0] before [3,1,0], and
  // that before [2,5]. A sorted container using this order therefore needs keys of one length.
  struct Case {
    std::vector<std::int32_t> a, b;
    bool aBeforeB, bBeforeA;
  } cases[] = {
      {{1, 5}, {2, 0}, true, false},
      {{2, 0}, {2, 0}, false, false},
      {{}, {0}, true, false},          // empty comes first
      {{2}, {2, 0}, true, false},      // a prefix comes first
      {{3}, {2, 0}, false, true},      // a shorter path with a greater index comes after
      {{1, 9}, {2, 0, 0}, false, true}, // the longer path wins on its first smaller index
      {{2, 5}, {3, 0}, true, false},
      {{3, 0}, {3, 1, 0}, true, false},
      {{3, 1, 0}, {2, 5}, true, false}, // ... so mixed lengths are not transitive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.a) + " vs " + ::testing::PrintToString(c.b));
    // Both directions are asked because equal paths must give false twice; a sorted map takes that
    // as the same key.
    EXPECT_EQ(PositionBefore(Path(c.a), Path(c.b)), c.aBeforeB);
    EXPECT_EQ(PositionBefore(Path(c.b), Path(c.a)), c.bBeforeA);
  }
}

TEST(ElementMap, KeysDifferingInListOrMarkAreOneKey) {
  CVariableZOPString a(u"a"), b(u"b");
  ElementMap map;
  map[PositionPath{{1, 2}, nullptr, 0}];
  map[PositionPath{{1, 2}, reinterpret_cast<CVariableZOPCategoryList*>(&a), 3}];
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(map.Depth(), 2u);
  EXPECT_EQ(map.begin()->first.tentative, 0); // the first key stays

  // Inserted out of order, but with two indices like the first key, so the walk sorts them by
  // outer and then by nested index.
  map[Path({0, 7})];
  map[Path({1, 0})];
  std::vector<std::vector<std::int32_t>> order;
  for (const auto& [key, record] : map)
    order.push_back(key.indices);
  EXPECT_EQ(order, (std::vector<std::vector<std::int32_t>>{{0, 7}, {1, 0}, {1, 2}}));
}

TEST(PositionPath, AssignReturnsTheAssignedCopy) {
  PositionPath path = Path({1});
  PositionPath copy = path.Assign(PositionPath{{4, 2}, nullptr, 5});
  EXPECT_EQ(path.indices, (std::vector<std::int32_t>{4, 2}));
  // The copy carries the mark that was just assigned, and a mark of 5 counts as tentative.
  EXPECT_EQ(copy.tentative, 5);
  EXPECT_TRUE(copy.IsTentative());
}

TEST(ElementRecord, MembersAreKeyedByEntryIndex) {
  // first and twin share entry index 4 and so compete for one entry, whatever their names are.
  // other has the smaller index and comes first although it is inserted last.
  CVariableZOPString first(u"first"), twin(u"twin"), other(u"other");
  first.SetEntryIndex(4);
  twin.SetEntryIndex(4);
  other.SetEntryIndex(2);

  ElementRecord record;
  EXPECT_TRUE(record.Insert(first, u"x"));
  EXPECT_FALSE(record.Insert(twin, u"y")); // same entry index: unchanged
  EXPECT_TRUE(record.Insert(other, u"z"));
  ASSERT_EQ(record.size(), 2u);
  EXPECT_EQ(record.Find(twin)->variable, &first);
  EXPECT_EQ(*record.FindText(twin), u"x");
  EXPECT_EQ(record.begin()->second.variable, &other); // member order is entry order

  record.Set(twin, u"w"); // writes where a read of the same member looks
  EXPECT_EQ(*record.FindText(first), u"w");
  // Erasing through twin removes the entry made for first, as both lead to the same key.
  EXPECT_TRUE(record.Erase(twin));
  EXPECT_FALSE(record.Contains(first));
}

// Splits each UTF-16 unit into two bytes, low byte first, independent of the machine's byte order:
// 0x20AC becomes AC 20.
std::vector<std::uint8_t> Bytes(const std::u16string& report) {
  std::vector<std::uint8_t> bytes;
  for (char16_t unit : report) {
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
  }
  return bytes;
}

TEST(InstanceDump, EmptyRecordIs104Bytes) {
  std::u16string report;
  WriteRecordBinary(InstanceDumpRecord(), report);
  // Thirteen fields of 8 bytes each make 104: eight numbers and five strings, where an empty
  // string is just its length.
  EXPECT_EQ(Bytes(report), std::vector<std::uint8_t>(104, 0));
}

TEST(InstanceDump, GoldenVariableRecord) {
  InstanceDumpRecord record;
  record.itemCode = 16;
  // A negative number shows that only four bytes carry the value. The upper four stay 0 and are
  // not filled with the sign.
  record.entryIndex = -2;
  record.memberCount = 0x10203;
  record.level = 2;
  record.literalFlag = 1;
  record.kind = 2;
  record.identity = u"A1";
  record.name = u"NAME";
  // Two characters outside ASCII: the length written is 2, counted in UTF-16 units, while the text
  // takes four bytes.
  record.value = u"\u00E4\u20AC";
  record.kindName = u"STRING";
  std::u16string report;
  WriteRecordBinary(record, report);

  // Numbers are stored low byte first, so 0x10203 starts with 03 02 01. Path length and parent
  // reference were not set above and appear as zeros, but they keep their place.
  const std::vector<std::uint8_t> golden = {
      0x10, 0, 0, 0, 0, 0, 0, 0,             // item code
      0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,    // entry index
      0x03, 0x02, 0x01, 0, 0, 0, 0, 0,       // member count
      0, 0, 0, 0, 0, 0, 0, 0,                // reserved
      0, 0, 0, 0, 0, 0, 0, 0,                // path length
      0x02, 0, 0, 0, 0, 0, 0, 0,             // level
      0x01, 0, 0, 0, 0, 0, 0, 0,             // literal flag
      0x02, 0, 0, 0, 0, 0, 0, 0,             // kind
      0x02, 0, 0, 0, 0, 0, 0, 0, 'A', 0, '1', 0, // identity
      0, 0, 0, 0, 0, 0, 0, 0,                // parent reference
      0x04, 0, 0, 0, 0, 0, 0, 0, 'N', 0, 'A', 0, 'M', 0, 'E', 0, // name
      0x02, 0, 0, 0, 0, 0, 0, 0, 0xE4, 0x00, 0xAC, 0x20,         // value
      0x06, 0, 0, 0, 0, 0, 0, 0, 'S', 0, 'T', 0, 'R', 0, 'I', 0, 'N', 0, 'G', 0, // kind name
  };
  EXPECT_EQ(Bytes(report), golden);
}

TEST(InstanceDump, ElementRecord) {
  // An element is no variable, so kind and item code stay 0 and the kind name tells it apart. The
  // number 1 becomes the identity text.
  InstanceDumpRecord record = MakeElementDumpRecord(1, u"ITEMS", 3, 2, 1);
  EXPECT_EQ(record.kind, 0);
  EXPECT_EQ(record.itemCode, 0);
  EXPECT_EQ(record.kindName, u"record");
  EXPECT_EQ(record.identity, u"1");
  EXPECT_EQ(record.name, u"ITEMS");
  EXPECT_EQ(record.level, 3);
  EXPECT_EQ(record.memberCount, 2);
  EXPECT_EQ(record.pathLength, 1);
  EXPECT_EQ(record.parentReference, u"");
}

TEST(InstanceDump, VariableRecordNamesAndLiteralFlag) {
  // One leading colon is dropped and inner colons stay, so :DATA:NAME is dumped as DATA:NAME. A
  // bare index such as [3] is not dumped as a name, with or without the colon.
  struct Case {
    std::u16string name, dumped;
    bool literalItem;
    std::int32_t literalFlag;
  } cases[] = {
      {u":DATA:NAME", u"DATA:NAME", false, 0},
      {u"[3]", u"", false, 0},
      {u":[3]", u"", false, 0},
      {u"NAME", u"NAME", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CVariableZOPString text(2, 5, 5);
    CVariableLiteralWWS literal(2, 5, 5);
    // The cast gives both branches a common type, as the two classes would not convert to each
    // other.
    CVariable& variable = c.literalItem ? static_cast<CVariable&>(literal) : text;
    variable.SetName(c.name);
    variable.SetLiteralFlag(true); // reported for literal items only
    variable.SetEntryIndex(5);
    variable.CreateValue();
    variable.SetValue(u"v");
    InstanceDumpRecord record = MakeVariableDumpRecord(variable);
    EXPECT_EQ(record.name, c.dumped);
    EXPECT_EQ(record.literalFlag, c.literalFlag);
    EXPECT_EQ(record.entryIndex, 5);
    EXPECT_EQ(record.level, 2);
    EXPECT_EQ(record.value, u"v");
    // The identity depends on the variable's address and differs between runs, so the expected
    // text is computed here.
    EXPECT_EQ(record.identity, DumpIdentity(&variable));
    EXPECT_EQ(record.parentReference, u"");
  }
}

} // namespace
} // namespace zop
