// The records of a list's elements in the instance report.
#include "variables/InstanceDumpRecord.h"
#include "variables/ListVariable.h"

namespace zop {

void CVariableZOPCategoryList::WriteDump(std::u16string& report, const InstanceDumpRecord& listRecord) const {
  WriteElementDumps(report, listRecord.level + 1, nullptr);
}

void CVariableZOPCategoryList::WriteElementDumps(std::u16string& report, std::int32_t level,
                                                 const PositionPath* parent) const {
  PositionPath position;
  ElementRecord record;
  bool none = parent ? GetFirstChildElement(*parent, position, record) : GetFirstElement(position, record);
  for (std::int32_t ordinal = 0; !none; ++ordinal) {
    const auto depth = static_cast<std::int32_t>(position.indices.size());
    WriteRecordBinary(MakeElementDumpRecord(ordinal, GetName(), level, static_cast<std::int32_t>(record.size()), depth),
                      report);
    for (const auto& [index, entry] : record) {
      const CVariable& member = *entry.variable;
      InstanceDumpRecord memberRecord;
      memberRecord.level = member.GetGroupNumber() + depth;
      memberRecord.identity = DumpIdentity(&member);
      memberRecord.parentReference = GetName();
      memberRecord.itemCode = static_cast<std::int32_t>(member.GetItemCode());
      memberRecord.name = member.GetName();
      memberRecord.kind = static_cast<std::int32_t>(member.GetKind());
      memberRecord.kindName = member.GetKindName();
      memberRecord.literalFlag = member.HasLiteralFlag() ? 1 : 0;
      memberRecord.value = entry.text;
      WriteRecordBinary(memberRecord, report);
      if (const auto* nested = AsCategoryList(entry.variable))
        nested->WriteElementDumps(report, memberRecord.level + 1, &position);
    }
    none = parent ? GetNextChildElement(*parent, position, record) : GetNextElement(position, record);
  }
}

} // namespace zop
