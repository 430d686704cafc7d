// Reads an instance report back: integer slots and texts in the order they were written.
#pragma once

#include "tests/support/Text.h"
#include "variables/InstanceDumpRecord.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace zop::test {

// Reads a report back: integer slots and texts in the order they were written.
class ReportReader {
public:
  explicit ReportReader(const std::u16string& report) : report_(report) {}

  std::int32_t Integer() {
    if (at_ + 4 > report_.size())
      throw std::runtime_error("report ends inside an integer");
    auto low = static_cast<std::uint32_t>(report_[at_]), high = static_cast<std::uint32_t>(report_[at_ + 1]);
    if (report_[at_ + 2] != 0 || report_[at_ + 3] != 0)
      throw std::runtime_error("an integer slot with reserved bits set");
    at_ += 4;
    return static_cast<std::int32_t>(low | high << 16);
  }
  std::u16string Text() {
    auto size = static_cast<std::size_t>(Integer());
    if (at_ + size > report_.size())
      throw std::runtime_error("report ends inside a text");
    std::u16string text = report_.substr(at_, size);
    at_ += size;
    return text;
  }
  InstanceDumpRecord Record() {
    InstanceDumpRecord r;
    r.itemCode = Integer();
    r.entryIndex = Integer();
    r.memberCount = Integer();
    r.reserved = Integer();
    r.pathLength = Integer();
    r.level = Integer();
    r.literalFlag = Integer();
    r.kind = Integer();
    r.identity = Text();
    r.parentReference = Text();
    r.name = Text();
    r.value = Text();
    r.kindName = Text();
    return r;
  }
  bool AtEnd() const { return at_ == report_.size(); }

private:
  const std::u16string& report_;
  std::size_t at_ = 0;
};

inline bool IsClosing(const InstanceDumpRecord& r) {
  return r.itemCode == 0 && r.entryIndex == 0 && r.memberCount == 0 && r.reserved == 0 && r.pathLength == 0 &&
         r.level == 0 && r.literalFlag == 0 && r.kind == 0 && r.identity.empty() && r.parentReference.empty() &&
         r.name.empty() && r.value.empty() && r.kindName.empty();
}

// The records up to the closing one, which is read too.
inline std::vector<InstanceDumpRecord> ReadRecords(ReportReader& reader) {
  std::vector<InstanceDumpRecord> records;
  for (;;) {
    InstanceDumpRecord r = reader.Record();
    if (IsClosing(r))
      return records;
    records.push_back(r);
  }
}

// The fields a test states of one record.
struct ExpectedRecord {
  std::u16string kindName, name, identity, parent, value;
  std::int32_t level, memberCount = 0, pathLength = 0;
};

inline void ExpectRecordFields(const InstanceDumpRecord& r, const ExpectedRecord& e) {
  EXPECT_EQ(r.kindName, e.kindName);
  EXPECT_EQ(r.name, e.name);
  EXPECT_EQ(r.identity, e.identity);
  EXPECT_EQ(r.parentReference, e.parent);
  EXPECT_EQ(r.value, e.value);
  EXPECT_EQ(r.level, e.level);
  EXPECT_EQ(r.memberCount, e.memberCount);
  EXPECT_EQ(r.pathLength, e.pathLength);
}

} // namespace zop::test
