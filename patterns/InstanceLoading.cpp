// Type instances made at run time: data files parsed by a TYPE of the main script, and
// the binding of a new instance to its variable with its members entered in the table.
#include "patterns/InstanceLoading.h"

#include "foundation/CharacterTests.h"
#include "foundation/PathUtils.h"
#include "foundation/TextFileRead.h"
#include "foundation/Uuid.h"
#include "patterns/OutputFiles.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "platform/LargeBlocks.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "types/TypeSchema.h"
#include "variables/ListVariable.h"

#include <algorithm>
#include <optional>

namespace zop {
namespace {

CTypeSchema* TypeSchemaOf(const CVariable& variable) { return dynamic_cast<CTypeSchema*>(variable.GetTypeSchema()); }

// A TYPE variable without its schema: only a missing schema factory leaves one.
void ReportMissingSchema(CRunningBody& body, const std::u16string& typeName) {
  MessageLocation location = body.GetSourceLocation();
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

// The TYPE typeName: inside a macro its own table first (a TYPE loaded into a '&'
// parameter sits there), then the main script's. Null after reporting.
CTypeSchema* FindDataType(ExecutionContext& run, int& typeCache, const std::u16string& typeName, bool ownTableFirst) {
  CRunningBody& body = run.body;
  CRunningBody* main = run.generation.mainBody;
  std::u16string name = typeName;
  CVariable* typeVariable = nullptr;
  if (ownTableFirst && &body != main) {
    // The own table is not the main one that declarations search with the same cache. A
    // name several of its variables answer is reported, and the main table answers it.
    int ownCache = -1;
    bool ambiguous = false;
    typeVariable = body.GetVariables().FindVariable(ownCache, ambiguous, name);
    if (ambiguous)
      run.generation.errorReported = true;
  }
  if (!typeVariable && !body.LookupMainVariable(main, name, typeCache, typeVariable, u"ZOP:TYPE"))
    return nullptr;
  CTypeSchema* type = typeVariable ? TypeSchemaOf(*typeVariable) : nullptr;
  if (!type)
    ReportMissingSchema(body, typeName);
  return type;
}

// A data file read whole for type, named by its file name; the dumps written and the
// data source named on the TYPE's schema.
std::optional<DataSource> ReadDataFile(int& typeCache, ExecutionContext& run, const std::u16string& path,
                                       const std::u16string& typeName) {
  CRunningBody& body = run.body;
  DataSource data;
  data.type = FindDataType(run, typeCache, typeName, true);
  if (!data.type)
    return std::nullopt;
  int status = 0;
  if (!CTextFileRead(path).ReadAll(data.text, status, &body))
    return std::nullopt;
  if (data.text.empty()) {
    body.ReportFileError(kMsgFileEmpty, path);
    return std::nullopt;
  }
  // A dump that fails is reported, and the run goes on.
  if ((run.generation.whitespaceDumps || run.generation.writeStatFile) && !WriteWhitespaceDump(body, path))
    run.generation.errorReported = true;
  data.name = GetPathPart(path, PathPart::FileName);
  data.type->SetDataSource(data.type->GetDataStreamName(), path, data.name);
  return data;
}

// text parsed by type into a new instance; null when it does not parse. A viewer sees
// every parsed instance, a failed one too.
std::shared_ptr<CTypeSchema> ParseNewInstance(CTypeSchema& type, std::u16string text, ExecutionContext& run,
                                              const std::u16string& sourceName, const std::u16string& typeName,
                                              const std::u16string& variableName) {
  std::shared_ptr<CTypeSchema> instance = NewInstanceSchema(type, variableName);
  if (!instance)
    return nullptr;
  instance->GetInput().SetText(std::move(text), 0);
  const bool parsed = instance->ParseCreateInstanceFromType(run.body, sourceName, typeName, variableName);
  instance->ReportInstanceToVisualizer(run.generation.visualizerWindowText);
  if (!parsed)
    return nullptr;
  // The instance holds what it parsed; the input would double the data's memory. Only a
  // large input is worth the walk over the heap: small ones are parsed in loops.
  const bool large = static_cast<std::size_t>(instance->GetInput().Length()) * sizeof(char16_t) >= kLargeBlockBytes;
  instance->GetInput().ReleaseText();
  if (large)
    ReturnFreeHeapMemory();
  return instance;
}

// text parsed by type into a temporary instance whose data list takes over; the
// instance lives only for the call.
bool ParseIntoLoopList(CTypeSchema& type, std::u16string text, CVariableZOPCategoryList& list, ExecutionContext& run,
                       const std::u16string& sourceName, const std::u16string& typeName,
                       const std::u16string& variableName) {
  CRunningBody& body = run.body;
  std::shared_ptr<CTypeSchema> instance = ParseNewInstance(type, std::move(text), run, sourceName, typeName,
                                                           variableName);
  if (!instance)
    return false;
  std::unique_ptr<CVariable> holder = body.CreateVariable(VariableKind::TypeInstance, NewUuidText(), typeName);
  if (!holder)
    return false;
  holder->SetCreatedNow(true);
  holder->DeleteValue();
  holder->SetTypeSchema(std::move(instance));
  const bool ok = list.AssignFromInstance(*holder, &run.loops);
  holder->ReleaseValue();
  return ok;
}

} // namespace

bool LoadFileIntoInstance(int& typeCache, int& variableCache, ExecutionContext& run, const std::u16string& path,
                          const std::u16string& typeName, const std::u16string& variableName) {
  std::optional<DataSource> data = ReadDataFile(typeCache, run, path, typeName);
  if (!data)
    return false;
  return BuildInstanceFromText(std::move(*data), typeCache, variableCache, run, typeName, variableName);
}

bool LoadTextIntoInstance(const std::u16string& source, int& typeCache, int& variableCache, ExecutionContext& run,
                          const std::u16string& streamName, const std::u16string& typeName,
                          const std::u16string& variableName) {
  CTypeSchema* type = FindDataType(run, typeCache, typeName, false);
  if (!type)
    return false;
  type->SetDataSource(streamName, type->GetDataFilePath(), type->GetDataFileName());
  return BuildInstanceFromText({type, source, streamName}, typeCache, variableCache, run, typeName, variableName);
}

bool LoadFileIntoLoopList(int& typeCache, CVariableZOPCategoryList& list, ExecutionContext& run,
                          const std::u16string& path, const std::u16string& typeName,
                          const std::u16string& variableName) {
  std::optional<DataSource> data = ReadDataFile(typeCache, run, path, typeName);
  if (!data)
    return false;
  return ParseIntoLoopList(*data->type, std::move(data->text), list, run, data->name, typeName, variableName);
}

bool LoadTextIntoLoopList(const std::u16string& source, int& typeCache, CVariableZOPCategoryList& list,
                          ExecutionContext& run, const std::u16string& streamName, const std::u16string& typeName,
                          const std::u16string& variableName) {
  std::u16string text = source;
  CTypeSchema* type = FindDataType(run, typeCache, typeName, false);
  if (!type)
    return false;
  type->SetDataSource(streamName, type->GetDataFilePath(), streamName);
  return ParseIntoLoopList(*type, std::move(text), list, run, streamName, typeName, variableName);
}

bool BuildInstanceFromText(DataSource data, int& typeCache, int& variableCache, ExecutionContext& run,
                           const std::u16string& typeName, const std::u16string& variableName) {
  std::shared_ptr<CTypeSchema> instance =
      ParseNewInstance(*data.type, std::move(data.text), run, data.name, typeName, variableName);
  if (!instance)
    return false;
  // A loaded instance replaces the one the name held.
  return DeclareInstanceVariable(variableCache, typeCache, std::move(instance), run, variableName, typeName,
                                 {.errorIfExists = false}) != nullptr;
}

CVariable* DeclareInstanceVariable(int& variableCache, int& typeCache, std::shared_ptr<CTypeSchema> instance,
                                   ExecutionContext& run, const std::u16string& name, const std::u16string& typeName,
                                   InstanceDeclaration how) {
  CRunningBody& body = run.body;
  CVariable* variable = body.DeclareVariable(run.generation.mainBody, variableCache, typeCache, how.contentKind,
                                               how.errorIfExists, name, typeName);
  if (!variable)
    return nullptr;

  // The old instance's members leave the table before the instance goes.
  if (CTypeSchema* old = TypeSchemaOf(*variable)) {
    if (!old->GetInstanceName().empty())
      body.GetVariables().RemoveByPrefix(old->GetInstanceName());
    auto recorded = body.GetLoadedTypes().find(old->GetInstanceName());
    if (recorded != body.GetLoadedTypes().end() && recorded->second == old)
      body.GetLoadedTypes().erase(recorded);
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

  body.GetLoadedTypes().emplace(instance->GetInstanceName(), instance.get());
  if (how.enterMembers && !entries.empty())
    EnterInstanceVariables(body, *instance, 0, static_cast<int>(entries.size()) - 1, u"", u"");
  return variable;
}

InstanceRange RangeInInstance(const CVariable& variable, const CTypeSchema& instance) {
  if (variable.GetFirstIndex() == -1 && variable.GetLastIndex() == -1)
    return {0, static_cast<int>(instance.GetInstanceEntries().size()) - 1};
  return {variable.GetFirstIndex(), variable.GetLastIndex()};
}

// One walk over first..last renames and enters each entry; what lies outside the range
// is neither renamed nor entered, so a call costs the size of its argument's range.
bool EnterInstanceVariables(CRunningBody& body, CTypeSchema& instance, int first, int last,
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
    EnterInstanceVariable(body, *entry.variable);
  }
  return true;
}

void EnterInstanceVariable(CRunningBody& body, CVariable& member) {
  member.SetOwner(body);
  member.SetDeclared(true);
  const std::u16string key = member.GetQualifiedName();
  int slot = -1;
  CVariable* entered = body.GetVariables().Find(slot, key);
  if (!entered) {
    body.GetVariables().AddInstanceVariable(key, member);
    return;
  }
  // Only a list takes the place of a variable of its own kind; an owned one goes then.
  if (!member.GetAuxText().empty() && entered->GetKind() == member.GetKind())
    body.GetVariables().Replace(key, member);
}

CVariable* CreateInstanceOfLoadedType(int& cache, int& typeCache, ExecutionContext& run, const std::u16string& name,
                                      const std::u16string& typeName, bool enterMembers, bool asList) {
  CRunningBody& body = run.body;
  std::u16string lookupName = typeName;
  CVariable* typeVariable = nullptr;
  if (!body.LookupMainVariable(run.generation.mainBody, lookupName, typeCache, typeVariable, u"ZOP:TYPE"))
    return nullptr;
  CTypeSchema* type = TypeSchemaOf(*typeVariable);
  if (!type) {
    ReportMissingSchema(body, typeName);
    return nullptr;
  }
  if (!asList) {
    std::shared_ptr<CTypeSchema> instance = NewInstanceSchema(*type, name);
    if (!instance)
      return nullptr;
    return DeclareInstanceVariable(cache, typeCache, std::move(instance), run, name, typeName,
                                   {.enterMembers = enterMembers});
  }
  // A list of lists would need a second level of elements that the loops cannot walk.
  if (CVariable* root = type->GetRootVariable(); root && root->GetKind() == VariableKind::List) {
    body.ReportMissingImplementation(u"CreateInstanceOfLoadedType " + root->GetName());
    return nullptr;
  }
  auto instance = std::make_shared<CTypeSchema>();
  instance->CopyFrom(*type);
  instance->SetName(type->GetName());
  instance->SetInstanceName(name);
  instance->WrapRootInList();
  if (!instance->CreateInstance(name))
    return nullptr;
  return DeclareInstanceVariable(cache, typeCache, std::move(instance), run, name, typeName,
                                 {.contentKind = VariableKind::Type, .enterMembers = enterMembers});
}

} // namespace zop
