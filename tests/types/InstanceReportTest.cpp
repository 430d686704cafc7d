// The instance report: header, one record per instance entry, a top-level list's
// element records after its own, the closing record.
#include "tests/support/InstanceReportReader.h"
#include "tests/types/DataParseSupport.h"
#include "variables/InstanceDumpRecord.h"

#include <gtest/gtest.h>

namespace zop {
namespace {

using namespace test;

// What a test checks of one record.
using Expected = test::ExpectedRecord;

class InstanceReport : public DataParseFixture {
protected:
  // The report of the parsed instance: its header, then its records up to the closing
  // one, which must end it.
  std::vector<InstanceDumpRecord> Report() {
    data->SetName(rootName);
    const std::u16string report = data->WriteInstanceDump();
    ReportReader reader(report);
    EXPECT_EQ(reader.Text(), dataPath());
    EXPECT_EQ(reader.Text(), rootName);
    EXPECT_EQ(reader.Text(), u"I");
    std::vector<InstanceDumpRecord> records = ReadRecords(reader);
    EXPECT_TRUE(reader.AtEnd());
    return records;
  }
  std::u16string Id(const std::u16string& name) const { return DumpIdentity(Find(name)); }
  // A literal has no entry in the name index: it is found by its own name.
  std::u16string LiteralId(const std::u16string& name) const {
    for (const InstanceEntry& entry : data->GetInstanceEntries())
      if (entry.variable->GetName() == name)
        return DumpIdentity(entry.variable);
    return u"<none>";
  }

  void ExpectRecords(const std::vector<InstanceDumpRecord>& records, const std::vector<Expected>& expected) {
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      SCOPED_TRACE("record " + std::to_string(i));
      const InstanceDumpRecord& r = records[i];
      test::ExpectRecordFields(r, expected[i]);
      if (r.kindName == u"record") {
        EXPECT_EQ(r.kind, 0);
        EXPECT_EQ(r.itemCode, 0);
        EXPECT_EQ(r.entryIndex, 0);
      } else {
        EXPECT_NE(r.kind, 0);
      }
    }
  }
};

TEST_F(InstanceReport, ListsAreFollowedByTheirElementsAndNestedElements) {
  ASSERT_TRUE(Declare(u"{ '(' a::IDENTIFIER ')' l::LIST{ k::IDENTIFIER '[' n::LIST{ v::INTEGER ',' } ']' } "
                      u"e::IDENTIFIER }"))
      << output;
  ASSERT_TRUE(Parse(u"(x) p[1,2,] q[3,] end\n")) << output;
  const std::u16string l = u"I:l", n = u"I:l:n";
  // The literals inside the list's element: '[', ',' and ']'.
  const std::u16string open = LiteralId(u"6"), comma = LiteralId(u"9"), close = LiteralId(u"11");
  const std::vector<Expected> expected = {
      {u"SEQUENCE", u"I", Id(u"I"), u"", u"(x) p[1,2,] q[3,] end", 1},
      {u"LITERAL_WEAK", u"1", LiteralId(u"1"), u"", u"'('", 2},
      {u"IDENTIFIER", u"I:a", Id(u"I:a"), u"", u"x", 2},
      {u"LITERAL_WEAK", u"3", LiteralId(u"3"), u"", u"')'", 2},
      {u"LIST", l, Id(l), u"", u"", 2},
      {u"record", l, u"0", u"", u"", 3, 4, 1},
      {u"IDENTIFIER", u"I:l:k", Id(u"I:l:k"), l, u"p", 4},
      {u"LITERAL_WEAK", u"6", open, l, u"", 4},
      {u"LIST", n, Id(n), l, u"$?$", 4},
      {u"record", n, u"0", u"", u"", 5, 2, 2},
      {u"INTEGER", u"I:l:n:v", Id(u"I:l:n:v"), n, u"1", 6},
      {u"LITERAL_WEAK", u"9", comma, n, u"", 6},
      {u"record", n, u"1", u"", u"", 5, 2, 2},
      {u"INTEGER", u"I:l:n:v", Id(u"I:l:n:v"), n, u"2", 6},
      {u"LITERAL_WEAK", u"9", comma, n, u"", 6},
      {u"LITERAL_WEAK", u"11", close, l, u"", 4},
      {u"record", l, u"1", u"", u"", 3, 4, 1},
      {u"IDENTIFIER", u"I:l:k", Id(u"I:l:k"), l, u"q", 4},
      {u"LITERAL_WEAK", u"6", open, l, u"", 4},
      {u"LIST", n, Id(n), l, u"$?$", 4},
      // Numbered afresh under each outer element.
      {u"record", n, u"0", u"", u"", 5, 2, 2},
      {u"INTEGER", u"I:l:n:v", Id(u"I:l:n:v"), n, u"3", 6},
      {u"LITERAL_WEAK", u"9", comma, n, u"", 6},
      {u"LITERAL_WEAK", u"11", close, l, u"", 4},
      {u"IDENTIFIER", u"I:e", Id(u"I:e"), u"", u"end", 2},
  };
  ExpectRecords(Report(), expected);
}

// A failed parse is reported as it stands: a list without elements writes only its own
// record, and the entries of its members are not reported on their own.
TEST_F(InstanceReport, AListWithoutElementsWritesOnlyItsRecord) {
  ASSERT_TRUE(Declare(u"{ a::IDENTIFIER l::LIST{ v::INTEGER ',' } }")) << output;
  EXPECT_FALSE(Parse(u"x\n")) << output;
  const std::vector<Expected> expected = {
      {u"SEQUENCE", u"I", Id(u"I"), u"", Find(u"I")->GetValue(), 1},
      {u"IDENTIFIER", u"I:a", Id(u"I:a"), u"", u"x", 2},
      {u"LIST", u"I:l", Id(u"I:l"), u"", u"", 2},
  };
  ExpectRecords(Report(), expected);
}

TEST(InstanceReportHeader, AnInstanceWithoutEntriesIsTheHeaderAndTheClosingRecord) {
  CTypeSchema schema;
  schema.SetName(u"T");
  schema.SetInstanceName(u"I");
  schema.SetDataSource(u"", u"/d/data.txt", u"data.txt");
  const std::u16string report = schema.WriteInstanceDump();
  ReportReader reader(report);
  EXPECT_EQ(reader.Text(), u"/d/data.txt");
  EXPECT_EQ(reader.Text(), u"T");
  EXPECT_EQ(reader.Text(), u"I");
  EXPECT_TRUE(IsClosing(reader.Record()));
  EXPECT_TRUE(reader.AtEnd());
}

} // namespace
} // namespace zop
