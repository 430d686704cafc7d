// InstanceDumpRecord: one variable or list element of a parsed type instance in the
// binary instance report, and its encoding.
//
// The report is a UTF-16 stream kept in a std::u16string, one code unit per element,
// read little-endian. An integer slot is 8 bytes: the int32 (two units) and 4 zero
// bytes (two units). A text is a slot with its length in units, then its units.
#pragma once

#include <cstdint>
#include <string>

namespace zop {

class CVariable;

struct InstanceDumpRecord {
  std::int32_t entryIndex = 0;
  std::int32_t level = 0;
  std::u16string identity;        // the variable's identity text, or the element's ordinal
  std::u16string parentReference; // identity of the enclosing record, or the list's name
  std::int32_t itemCode = 0;    // 0 for a list element
  std::u16string name;
  std::int32_t kind = 0;        // 0 for a list element
  std::u16string kindName;        // "record" for a list element
  std::int32_t literalFlag = 0;
  std::u16string value;
  std::int32_t memberCount = 0;
  std::int32_t reserved = 0;
  std::int32_t pathLength = 0;
};

// Appends record: item code, entry index, member count, reserved, path length, level,
// literal flag, kind, then identity, parent reference, name, value and kind name.
void WriteRecordBinary(const InstanceDumpRecord& record, std::u16string& report);

// One integer slot, and one text, in the report's encoding.
void WriteIntegerBinary(std::int32_t value, std::u16string& report);
void WriteTextBinary(const std::u16string& text, std::u16string& report);

// The identity text of a variable in a report; "" for none.
std::u16string DumpIdentity(const void* variable);

// The record of a variable of a type instance: its entry index, group as level, its
// and its parent's identity, item code, name (a leading ':' dropped, "" when it begins
// with '['), kind, kind name, value, and the literal flag of a literal item.
InstanceDumpRecord MakeVariableDumpRecord(const CVariable& variable);

// The record of the element numbered ordinal of a list.
InstanceDumpRecord MakeElementDumpRecord(std::int32_t ordinal, const std::u16string& listName,
                                         std::int32_t level, std::int32_t memberCount,
                                         std::int32_t pathLength);

} // namespace zop
