// A list's element records in the instance report.
#include "tests/support/InstanceReportReader.h"
#include "tests/variables/ListTestSupport.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

using namespace test;

class ListDump : public NestedListTest {
protected:
  ListDump() {
    items.SetGroupNumber(2);
    name.SetGroupNumber(3);
    sub.SetGroupNumber(3);
    value.SetGroupNumber(4);
  }
  std::vector<InstanceDumpRecord> Dump() {
    InstanceDumpRecord listRecord;
    listRecord.level = 7; // only the level counts
    std::u16string report;
    items.WriteDump(report, listRecord);
    WriteRecordBinary(InstanceDumpRecord(), report);
    ReportReader reader(report);
    std::vector<InstanceDumpRecord> records = ReadRecords(reader);
    EXPECT_TRUE(reader.AtEnd());
    return records;
  }
};

TEST_F(ListDump, NoElementsWriteNothing) { EXPECT_TRUE(Dump().empty()); }

// Element, its members, a nested-list member followed at once by its elements under this
// element; an element without nested elements has only the member record.
TEST_F(ListDump, ElementsMembersAndNestedElementsInOrder) {
  // Nested elements go under the outer element appended next.
  AppendSub(u"1");
  AppendSub(u"2");
  AppendItem(u"a");
  AppendItem(u"b");
  AppendSub(u"3"); // [2, 2]: numbered 0 under its element all the same
  AppendItem(u"c");
  using Row = test::ExpectedRecord;
  const std::u16string nameId = DumpIdentity(&name), subId = DumpIdentity(&sub), valueId = DumpIdentity(&value);
  const std::vector<Row> rows = {
      {u"record", u"items", u"0", u"", u"", 8, 2, 1},
      {u"STRING", u"NAME", nameId, u"items", u"a", 4, 0, 0},
      {u"LIST", u"SUB", subId, u"items", u"$?$", 4, 0, 0},
      {u"record", u"SUB", u"0", u"", u"", 5, 1, 2},
      {u"STRING", u"VALUE", valueId, u"SUB", u"1", 6, 0, 0},
      {u"record", u"SUB", u"1", u"", u"", 5, 1, 2},
      {u"STRING", u"VALUE", valueId, u"SUB", u"2", 6, 0, 0},
      {u"record", u"items", u"1", u"", u"", 8, 2, 1},
      {u"STRING", u"NAME", nameId, u"items", u"b", 4, 0, 0},
      {u"LIST", u"SUB", subId, u"items", u"$?$", 4, 0, 0},
      {u"record", u"items", u"2", u"", u"", 8, 2, 1},
      {u"STRING", u"NAME", nameId, u"items", u"c", 4, 0, 0},
      {u"LIST", u"SUB", subId, u"items", u"$?$", 4, 0, 0},
      {u"record", u"SUB", u"0", u"", u"", 5, 1, 2},
      {u"STRING", u"VALUE", valueId, u"SUB", u"3", 6, 0, 0},
  };
  const std::vector<InstanceDumpRecord> records = Dump();
  ASSERT_EQ(records.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    test::ExpectRecordFields(records[i], rows[i]);
    EXPECT_EQ(records[i].entryIndex, 0);
  }
}

} // namespace
} // namespace zop
