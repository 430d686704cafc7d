// Type instances made at run time: data files parsed by a TYPE of the main script, and
// the binding of a new instance to its variable with its members entered in the table.
#include "patterns/InstanceLoading.h"

#include "foundation/CharacterTests.h"
#include "foundation/PathUtils.h"
#include "foundation/TextFileRead.h"
#include "patterns/OutputFiles.h"
#include "patterns/PatternSchema.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"

#include <algorithm>

namespace zop {
namespace {

CTypeSchema* TypeSchemaOf(const CVariable& variable) { return dynamic_cast<CTypeSchema*>(variable.GetTypeSchema()); }

// A TYPE variable without its schema: only a missing schema factory leaves one.
void ReportMissingSchema(CPatternSchema& schema, const std::u16string& typeName) {
  MessageLocation location = schema.GetSourceLocation();
  location.commandText = u"Type Without Schema: " + typeName;
  CMessage(msg::ERR_EXEC_ENVIRON_FATAL_1, location).Report();
}

// A copy of type, instantiated under instanceName; null after reporting.
std::shared_ptr<CTypeSchema> NewInstanceSchema(const CTypeSchema& type, const std::u16string& instanceName) {
  auto instance = std::make_shared<CTypeSchema>();
  instance->CopyFrom(type);
  instance->SetName(type.GetName());
  instance->SetInstanceName(instanceName);
  if (!instance->CreateInstance(instanceName))
    return nullptr;
  return instance;
}

} // namespace

bool LoadFileIntoInstance(int& typeCache, int& variableCache, ExecutionContext& run, const std::u16string& path,
                          const std::u16string& typeName, const std::u16string& variableName) {
  CPatternSchema& schema = run.schema;
  // The own table of a macro is not the main table that the declaration searches with
  // the same cache, so the lookup here keeps its slot to itself.
  int ownTypeCache = -1;
  int& lookupCache = &schema == run.generation.mainSchema ? typeCache : ownTypeCache;
  std::u16string name = typeName;
  CVariable* typeVariable = nullptr;
  if (!schema.LookupVariable(name, lookupCache, typeVariable, false, u"ZOP:TYPE"))
    return false;
  CTypeSchema* type = TypeSchemaOf(*typeVariable);
  if (!type) {
    ReportMissingSchema(schema, typeName);
    return false;
  }

  std::u16string text;
  int status = 0;
  if (!CTextFileRead(path).ReadAll(text, status, &schema))
    return false;
  if (text.empty()) {
    schema.ReportFileError(kMsgFileEmpty, path);
    return false;
  }
  if (run.generation.whitespaceDumps || TheRunState().StatFileSetting == kYes)
    WriteWhitespaceDump(schema, path);

  const std::u16string fileName = GetPathPart(path, PathPart::FileName);
  type->SetDataSource(type->GetDataStreamName(), path, fileName);
  return BuildInstanceFromText(*type, std::move(text), typeCache, variableCache, false, run, fileName, typeName,
                               variableName);
}

bool BuildInstanceFromText(CTypeSchema& type, std::u16string text, int& typeCache, int& variableCache, bool errorIfExists,
                           ExecutionContext& run, const std::u16string& sourceName, const std::u16string& typeName,
                           const std::u16string& variableName) {
  CPatternSchema& schema = run.schema;
  std::shared_ptr<CTypeSchema> instance = NewInstanceSchema(type, variableName);
  if (!instance)
    return false;
  instance->GetInput().SetText(std::move(text), 0);
  const bool parsed = instance->ParseCreateInstanceFromType(schema, sourceName, typeName, variableName);
  // A viewer sees every parsed instance, a failed one too.
  instance->ReportInstanceToVisualizer(TheRunState().VisualizerWindowText);
  if (!parsed)
    return false;
  return DeclareInstanceVariable(variableCache, typeCache, std::move(instance), VariableKind::Unknown, errorIfExists,
                                 run, true,
                                 variableName, typeName) != nullptr;
}

CVariable* DeclareInstanceVariable(int& variableCache, int& typeCache, std::shared_ptr<CTypeSchema> instance,
                                   VariableKind contentKind, bool errorIfExists, ExecutionContext& run,
                                   bool enterMembers, const std::u16string& name, const std::u16string& typeName) {
  CPatternSchema& schema = run.schema;
  VariableKind kind = VariableKind::Unknown;
  CVariable* variable = schema.DeclareVariable(run.generation.mainSchema, variableCache, typeCache, contentKind, kind,
                                               errorIfExists, name, typeName);
  if (!variable)
    return nullptr;

  // The old instance's members leave the table before the instance goes.
  if (CTypeSchema* old = TypeSchemaOf(*variable)) {
    if (!old->GetInstanceName().empty())
      schema.GetVariables().RemoveByPrefix(old->GetInstanceName());
    auto recorded = schema.GetLoadedTypes().find(old->GetInstanceName());
    if (recorded != schema.GetLoadedTypes().end() && recorded->second == old)
      schema.GetLoadedTypes().erase(recorded);
  }
  variable->DeleteValue();
  variable->SetTypeSchema(instance);

  // A '&' parameter passes what it was loaded with on to the caller's variable.
  if (!variable->IsCreatedNow() && !run.calls.empty()) {
    for (const MacroParameter& parameter : run.calls.back().parameters) {
      if (parameter.name != variable->GetName() || !parameter.changeableReference)
        continue;
      if (parameter.boundVariable)
        if (CHeldTypeSchema* bound = parameter.boundVariable->GetTypeSchema())
          bound->AssignInstanceValues(*instance, &run.loops);
      variable->SetOwnsValue(true);
      break;
    }
  }

  // The previous instance's root list is gone with it.
  const std::vector<InstanceEntry>& entries = instance->GetInstanceEntries();
  CVariable* root = entries.empty() ? nullptr : entries.front().variable;
  variable->SetParent(root && root->GetKind() == VariableKind::List ? AsCategoryList(root) : nullptr);

  schema.GetLoadedTypes().emplace(instance->GetInstanceName(), instance.get());
  if (enterMembers && !entries.empty())
    EnterInstanceVariables(schema, *instance, 0, static_cast<int>(entries.size()) - 1, u"", u"");
  return variable;
}

InstanceRange RangeInInstance(const CVariable& variable, const CTypeSchema& instance) {
  if (variable.GetFirstIndex() == -1 && variable.GetLastIndex() == -1)
    return {0, static_cast<int>(instance.GetInstanceEntries().size()) - 1};
  return {variable.GetFirstIndex(), variable.GetLastIndex()};
}

// One walk over first..last renames and enters each entry; what lies outside the range
// is neither renamed nor entered, so a call costs the size of its argument's range.
bool EnterInstanceVariables(CPatternSchema& schema, CTypeSchema& instance, int first, int last,
                            const std::u16string& oldPrefix, const std::u16string& newPrefix) {
  const std::vector<InstanceEntry>& entries = instance.GetInstanceEntries();
  const int end = std::min(last, static_cast<int>(entries.size()) - 1);
  for (int index = std::max(first, 0); index <= end; ++index) {
    if (!newPrefix.empty())
      instance.RenameInstanceVariable(index, first, last, nullptr, oldPrefix, newPrefix);
    const InstanceEntry& entry = entries[static_cast<std::size_t>(index)];
    if (entry.marker == EntryMarker::GroupEnd || IsAllDigits(entry.variable->GetName()))
      continue;
    // Members refer to their instance; only the instance variable owns it.
    entry.variable->SetInstanceSchema(&instance);
    EnterInstanceVariable(schema, *entry.variable);
  }
  return true;
}

void EnterInstanceVariable(CPatternSchema& schema, CVariable& member) {
  member.SetOwner(schema);
  const std::u16string key = member.GetQualifiedName();
  int slot = -1;
  CVariable* entered = schema.GetVariables().Find(slot, key);
  if (!entered) {
    schema.GetVariables().AddInstanceVariable(key, member);
    return;
  }
  // Only a list takes the place of a variable of its own kind; an owned one goes then.
  if (!member.GetAuxText().empty() && entered->GetKind() == member.GetKind())
    schema.GetVariables().Replace(key, member);
}

CVariable* CreateInstanceOfLoadedType(int& cache, int& typeCache, ExecutionContext& run, const std::u16string& name,
                                      const std::u16string& typeName, bool enterMembers) {
  CPatternSchema& schema = run.schema;
  std::u16string lookupName = typeName;
  CVariable* typeVariable = nullptr;
  if (!schema.LookupMainVariable(run.generation.mainSchema, lookupName, typeCache, typeVariable, u"ZOP:TYPE"))
    return nullptr;
  CTypeSchema* type = TypeSchemaOf(*typeVariable);
  if (!type) {
    ReportMissingSchema(schema, typeName);
    return nullptr;
  }
  std::shared_ptr<CTypeSchema> instance = NewInstanceSchema(*type, name);
  if (!instance)
    return nullptr;
  return DeclareInstanceVariable(cache, typeCache, std::move(instance), VariableKind::Unknown, true, run, enterMembers,
                                 name, typeName);
}

} // namespace zop
