// The instance report for an outside viewer.
#include "platform/VisualizerSocket.h"
#include "types/TypeSchema.h"
#include "variables/InstanceDumpRecord.h"
#include "variables/ListVariable.h"

namespace zop {

std::u16string CTypeSchema::WriteInstanceDump() const {
  std::u16string report;
  WriteTextBinary(GetDataFilePath(), report);
  WriteTextBinary(GetName(), report);
  WriteTextBinary(GetInstanceName(), report);
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const InstanceEntry& entry = entries_[i];
    if (entry.marker == EntryMarker::GroupEnd)
      continue;
    InstanceDumpRecord record = MakeVariableDumpRecord(*entry.variable);
    WriteRecordBinary(record, report);
    const auto* list = AsCategoryList(entry.variable);
    if (!list || list->GetEnclosingList())
      continue;
    list->WriteDump(report, record);
    // Its entries describe the members that the element records gave already.
    const std::int32_t group = entry.variable->GetGroupNumber();
    while (i + 1 < count && (entries_[i + 1].marker == EntryMarker::GroupEnd || entries_[i + 1].group > group))
      ++i;
  }
  WriteRecordBinary(InstanceDumpRecord(), report);
  return report;
}

void CTypeSchema::ReportInstanceToVisualizer(const std::u16string& handleText) const {
  if (handleText.empty())
    return;
  SendToVisualizer(handleText, WriteInstanceDump());
}

} // namespace zop
