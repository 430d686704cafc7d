// Where data messages point: the item in the TYPE file that declares it, and the input.
#include "foundation/Text16.h"
#include "types/TypeSchema.h"
#include "variables/Variable.h"

#include <unordered_set>

namespace zop {
namespace {

void Collect(std::vector<const CTypeSchema*>& out, const std::vector<CTypeSchema*>& types,
             std::unordered_set<const CTypeSchema*>& visited) {
  for (const CTypeSchema* type : types) {
    if (!type || !visited.insert(type).second)
      continue;
    out.push_back(type);
    Collect(out, type->GetSourceSchemas(), visited);
  }
}

} // namespace

// Types that refer to each other are followed once each, so the order of first visits
// (and so the first match by name) is that of the plain depth-first walk.
void CTypeSchema::CollectReferencedTypes(std::vector<const CTypeSchema*>& out,
                                         const std::vector<CTypeSchema*>& types) {
  std::unordered_set<const CTypeSchema*> visited(out.begin(), out.end());
  Collect(out, types, visited);
}

std::u16string CTypeSchema::GetDataSourceName() const {
  return GetDataFilePath().empty() ? GetDataStreamName() : GetDataFilePath();
}

TypeMessageLocation CTypeSchema::MakeLineTextLocation(const std::u16string& text, std::int32_t line) const {
  TypeMessageLocation location = MakeLineLocation(line);
  location.subjectText = text;
  return location;
}

DataMessageLocation CTypeSchema::MakeDataLocation(std::int32_t first, std::int32_t last) const {
  (void)last;
  DataMessageLocation location;
  location.outerLabel = GetInstanceName();
  location.inputName = GetDataSourceName();
  location.userTypeFile = GetSourceName();
  if (first < 0 || first >= static_cast<std::int32_t>(entries_.size()))
    return location;

  CVariable& variable = *entries_[static_cast<std::size_t>(first)].variable;
  location.elementLabel = variable.GetName();
  location.categoryOrType = variable.GetKindName();
  location.innerLabel = ToText(first);

  // The file of the type that declares the item: the enclosing category names it.
  const auto* owner = dynamic_cast<const CTypeSchema*>(variable.GetTypeSchema());
  const CTypeSchema& asked = owner ? *owner : *this;
  const std::u16string& typeName = asked.FindEnclosingVariable(variable).GetItemLabel();
  std::u16string declaringFile = GetFilePath();
  if (!typeName.empty()) {
    std::vector<const CTypeSchema*> types;
    CollectReferencedTypes(types, GetSourceSchemas());
    for (const CTypeSchema* type : types)
      if (type->GetName() == typeName) {
        declaringFile = type->GetFilePath();
        break;
      }
    location.userTypeFile = declaringFile;
  }

  TextPosition position;
  LocateTextInFile(variable.GetItemColumn(), declaringFile, variable.GetItemText(), position);
  location.userTypeLineNumber = position.line;
  location.userTypeLineText = position.lineText;
  location.userTypePositionMark = position.mark;
  location.userTypePosition = position.column;

  position = GetInputPosition(input_);
  location.inputLineNumber = position.line;
  location.inputLineText = position.lineText;
  location.inputPositionMark = position.mark;
  location.inputPosition = position.column;
  return location;
}

} // namespace zop
