/*
 * Manages what a type schema holds between parsing and use: its declarations, the links to its
 * instance, and the copying, renaming and wrapping of its root type. The instance store owns the
 * variables, while the entry vector, the named map and the element-name index merely refer to
 * them, so those are emptied together by DropInstance. Copies share root items and store; CopyFrom
 * alone makes deep copies of the declarations. The remaining methods walk the flat entries by
 * group depth and build message locations for the TYPE source.
 */
#include "types/TypeSchema.h"

#include "foundation/CharacterTests.h"
#include "variables/Variable.h"

#include <utility>

namespace zop {

InstanceStore::~InstanceStore() {
  // Every value is released while all variables still exist; the variables themselves are deleted
  // afterwards, with the vector.
  for (auto& variable : variables_)
    variable->ReleaseValue();
}

CVariable& InstanceStore::Adopt(std::unique_ptr<CVariable> variable) {
  variables_.push_back(std::move(variable));
  // The reference stays valid as the vector grows, because only the owning pointers move.
  return *variables_.back();
}

CTypeSchema::~CTypeSchema() = default;

void CTypeSchema::Clear() {
  GetVariables().Clear();
  // The raw pointers to the variables go before the store that owns them. If a copy shares the
  // store, the variables live on there.
  DropInstance();
  store_.reset();
  declarations_.clear();
  allDeclarations_.clear();
  sourceSchemas_.clear();
}

// Leaves store_ alone, so the variables stay alive though nothing here leads to them any more.
void CTypeSchema::DropInstance() {
  entries_.clear();
  namedInstances_.clear();
  GetElementNameIndex().clear();
}

// The cast is unchecked: other must really be a CTypeSchema. Afterwards both schemas refer to the
// same variables.
void CTypeSchema::CopySchemaFrom(const CHeldTypeSchema& other) {
  *this = static_cast<const CTypeSchema&>(other);
}

bool CTypeSchema::AssignInstanceValues(CHeldTypeSchema& source, LoopStack* loops) {
  auto* from = dynamic_cast<CTypeSchema*>(&source);
  if (!from)
    return false;
  // Pairs are formed by position, not by equal index. With three source variables and two targets,
  // two are assigned, the third is ignored and the result is true.
  auto target = namedInstances_.begin();
  for (auto it = from->namedInstances_.begin();
       it != from->namedInstances_.end() && target != namedInstances_.end(); ++it, ++target) {
    if (!target->second->AssignFrom(*it->second, loops))
      return false;
  }
  return true;
}

std::vector<CVariable*> CTypeSchema::GetNamedInstanceVariables() const {
  std::vector<CVariable*> variables;
  variables.reserve(namedInstances_.size());
  for (const auto& [index, variable] : namedInstances_)
    variables.push_back(variable);
  return variables;
}

void CTypeSchema::CopyFrom(const CTypeSchema& source) {
  // Without this test, clearing the declarations below would empty the source as well.
  if (&source == this)
    return;
  declarations_.clear();
  for (const TypeDeclarationEntry& entry : source.declarations_)
    declarations_.push_back(entry.DeepCopy());
  if (!source.declarations_.empty())
    sourceSchemas_ = source.sourceSchemas_;

  // The origin and names, but not the instance, kind, id, folder or full macro names.
  SetInstanceName(source.GetInstanceName());
  SetName(source.GetName());
  SetOriginTexts(source.GetFilePath(), source.GetFileName(), source.GetStreamName());
  // The setter takes both names, so this schema's own full name is handed back to keep it.
  SetPatternNames(GetPatternNames().full, source.GetPatternNames().shortName);
  SetScriptNames(GetScriptNames().full, source.GetScriptNames().shortName);
  SetMainNames(GetMainNames().full, source.GetMainNames().shortName);
  SetDataSource(source.GetDataStreamName(), source.GetDataFilePath(), source.GetDataFileName());
  SetCurrentLine(source.GetCurrentLine());
  SetCurrentSource(source.GetCurrentFilePath(), source.GetCurrentFileName(),
                   source.GetCurrentStreamName());
}

bool CTypeSchema::AddDeclaration(const TypeDeclarationEntry& entry) {
  declarations_.push_back(entry);
  return true;
}

void CTypeSchema::KeepRootDeclaration() {
  if (declarations_.size() < 2)
    return;
  // Copied before the cut: with three declarations the second list grows by three and the first
  // keeps one. A repeated call finds a single entry and does nothing.
  allDeclarations_.insert(allDeclarations_.end(), declarations_.begin(), declarations_.end());
  declarations_.resize(1);
}

void CTypeSchema::SetTypeName(const std::u16string& name) {
  SetName(name);
  if (declarations_.empty())
    return;
  TypeDeclarationEntry& root = declarations_.front();
  root.name = name;
  if (root.rootItem)
    root.rootItem->originTypeName = name;
}

void CTypeSchema::WrapRootInList() {
  if (declarations_.empty() || !declarations_.front().rootItem)
    return;
  // A reference to the shared root item, so every entry that shares it sees the new LIST.
  TypeItem& root = *declarations_.front().rootItem;
  // Emptied before the copy, so neither the list nor its element carries the old origin name.
  root.originTypeName.clear();
  TypeItem list = root;
  list.categoryKind = VariableKind::List;
  list.children.assign(1, root);
  // The root is overwritten last because the line before still copies it as the element. The
  // instance is then dropped, as its entries follow the old item tree.
  root = std::move(list);
  DropInstance();
}

CVariable* CTypeSchema::GetRootVariable() const {
  return entries_.empty() ? nullptr : entries_.front().variable;
}

bool CTypeSchema::HasNamedVariables() const {
  for (const InstanceEntry& entry : entries_) {
    // A group's end has the same variable as its begin, which was already looked at.
    if (entry.marker == EntryMarker::GroupEnd)
      continue;
    if (!IsAllDigits(entry.variable->GetName()))
      return true;
  }
  return false;
}

void CTypeSchema::CollectTopLevelItems(std::int32_t first, std::int32_t last, std::vector<ItemRange>& out,
                                    bool clearValues) {
  const auto size = static_cast<std::int32_t>(entries_.size());
  if (first < 0 || first > last || first >= size)
    return;
  if (last >= size)
    last = size - 1;
  // The level is that of the first entry itself, not one deeper as in NextTopLevelItem. For groups
  // 2, 3, 2, 2 at entries 1 to 4, where 1 and 3 are a begin and its end, the items are 1..3 and
  // 4..4.
  const std::int32_t level = entries_[first].group;
  ItemRange item;
  for (std::int32_t i = first; i <= last; ++i) {
    const InstanceEntry& entry = entries_[i];
    if (clearValues)
      entry.variable->ClearValue();
    if (entry.group != level)
      continue;
    switch (entry.marker) {
    case EntryMarker::GroupBegin:
      item = ItemRange();
      item.first = i;
      break;
    case EntryMarker::GroupEnd:
      item.last = i;
      item.variable = entry.variable;
      // A group is added at its end entry, so one whose end lies behind last is left out.
      out.push_back(item);
      item = ItemRange();
      break;
    case EntryMarker::Single:
      item = ItemRange();
      item.first = item.last = i;
      item.variable = entry.variable;
      out.push_back(item);
      item = ItemRange();
      break;
    }
  }
}

TypeMessageLocation CTypeSchema::MakeItemLocation(const TypeItem& item) const {
  TypeMessageLocation location;
  location.entityName = GetSourceName();
  location.elementName = item.nameGroup.value;
  location.subjectText = item.typeGroup.value;
  TextPosition position;
  LocateTextInFile(item.offset, GetFilePath(), item.sourceText, position);
  location.lineNumber = position.line;
  location.lineText = position.lineText;
  location.positionMark = position.mark;
  location.position = position.column;
  return location;
}

TypeMessageLocation CTypeSchema::MakeLineLocation(std::int32_t line) const {
  TypeMessageLocation location;
  location.entityName = GetSourceName();
  location.lineNumber = line;
  location.lineText = GetSourceLine(line);
  location.positionMark = u"^";
  // Only the line is known here, so there is no column to give.
  location.position = -1;
  return location;
}

TypeMessageLocation CTypeSchema::MakeDeclarationLocation(const TypeDeclarationEntry& entry) const {
  TypeMessageLocation location = MakeLineLocation(entry.line);
  location.subjectText = entry.name;
  return location;
}

} // namespace zop
