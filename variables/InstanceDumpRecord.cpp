#include "variables/InstanceDumpRecord.h"

#include "foundation/StringUtils.h"
#include "foundation/Text16.h"
#include "variables/Variable.h"

#include <string_view>

namespace zop {

void WriteIntegerBinary(std::int32_t value, std::u16string& report) {
  auto bits = static_cast<std::uint32_t>(value);
  report += static_cast<char16_t>(bits & 0xFFFF);
  report += static_cast<char16_t>(bits >> 16);
  report.append(2, u'\0');
}

void WriteTextBinary(const std::u16string& text, std::u16string& report) {
  WriteIntegerBinary(static_cast<std::int32_t>(text.size()), report);
  report += text;
}

void WriteRecordBinary(const InstanceDumpRecord& record, std::u16string& report) {
  WriteIntegerBinary(record.itemCode, report);
  WriteIntegerBinary(record.entryIndex, report);
  WriteIntegerBinary(record.memberCount, report);
  WriteIntegerBinary(record.reserved, report);
  WriteIntegerBinary(record.pathLength, report);
  WriteIntegerBinary(record.level, report);
  WriteIntegerBinary(record.literalFlag, report);
  WriteIntegerBinary(record.kind, report);
  WriteTextBinary(record.identity, report);
  WriteTextBinary(record.parentReference, report);
  WriteTextBinary(record.name, report);
  WriteTextBinary(record.value, report);
  WriteTextBinary(record.kindName, report);
}

std::u16string DumpIdentity(const void* variable) { return AddressToText(variable); }

InstanceDumpRecord MakeVariableDumpRecord(const CVariable& variable) {
  InstanceDumpRecord record;
  record.entryIndex = variable.GetEntryIndex();
  record.level = variable.GetGroupNumber();
  record.identity = DumpIdentity(&variable);
  record.parentReference = DumpIdentity(variable.GetParent());
  record.itemCode = static_cast<std::int32_t>(variable.GetItemCode());
  std::u16string_view name = variable.GetName();
  if (name.starts_with(u':'))
    name.remove_prefix(1);
  if (!name.starts_with(u'['))
    record.name = name;
  record.kind = static_cast<std::int32_t>(variable.GetKind());
  record.kindName = variable.GetKindName();
  TypeItemCode code = variable.GetItemCode();
  bool literal = code == TypeItemCode::LiteralStrict || code == TypeItemCode::LiteralWeak;
  record.literalFlag = literal && variable.HasLiteralFlag() ? 1 : 0;
  record.value = variable.GetValue();
  return record;
}

InstanceDumpRecord MakeElementDumpRecord(std::int32_t ordinal, const std::u16string& listName,
                                         std::int32_t level, std::int32_t memberCount,
                                         std::int32_t pathLength) {
  InstanceDumpRecord record;
  record.level = level;
  record.identity = ToText(ordinal);
  record.name = listName;
  record.kindName = u"record";
  record.memberCount = memberCount;
  record.pathLength = pathLength;
  return record;
}

} // namespace zop
