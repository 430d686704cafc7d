// Declaring variables in a running schema: type names to kinds, the class of each kind,
// and the rules for a name that is already in use.
#include "patterns/Declarations.h"

#include "patterns/Assignments.h"
#include "patterns/CommandKind.h"
#include "patterns/InstanceLoading.h"
#include "patterns/ListDeclarations.h"
#include "patterns/PatternSchema.h"
#include "patterns/RunningBody.h"
#include "runtime/Message.h"
#include "runtime/MessageIds.h"
#include "runtime/RunState.h"
#include "variables/CategoryVariables.h"
#include "variables/ElementaryVariables.h"
#include "variables/ListVariable.h"
#include "variables/PatternVariables.h"
#include "variables/TypeVariables.h"

namespace zop {
namespace {

std::unique_ptr<CVariable> NewVariableOfKind(VariableKind kind, const std::u16string& name,
                                             const std::u16string& typeName) {
  switch (kind) {
  case VariableKind::Stream: return std::make_unique<CVariableZOPStream>(name);
  case VariableKind::String: return std::make_unique<CVariableZOPString>(name);
  case VariableKind::Integer: return std::make_unique<CVariableZOPInteger>(name);
  case VariableKind::Float: return std::make_unique<CVariableZOPFloat>(name);
  case VariableKind::Bool: return std::make_unique<CVariableZOPBool>(name);
  case VariableKind::Identifier: return std::make_unique<CVariableZOPIdentifier>(name);
  case VariableKind::WhiteSpaces: return std::make_unique<CVariableZOPWhiteSpace>(name);
  case VariableKind::RecursionId: return std::make_unique<CVariableZOPRecursionIdentifier>(name);
  case VariableKind::Sequence: return std::make_unique<CVariableZOPCategorySequence>(name);
  case VariableKind::AddOn: return std::make_unique<CVariableZOPCategoryAddOn>(name);
  case VariableKind::Nested: return std::make_unique<CVariableZOPCategoryNested>(name);
  case VariableKind::List: return std::make_unique<CVariableZOPCategoryList>(name);
  case VariableKind::Choice: return std::make_unique<CVariableZOPCategoryChoice>(name);
  case VariableKind::Permutation: return std::make_unique<CVariableZOPCategoryPermutation>(name);
  case VariableKind::Distance: return std::make_unique<CVariableZOPCategoryDistance>(name);
  case VariableKind::CategoryStream: return std::make_unique<CVariableZOPCategoryStream>(name);
  case VariableKind::Option: return std::make_unique<CVariableZOPCategoryOption>(name);
  case VariableKind::Line: return std::make_unique<CVariableZOPCategoryLine>(name);
  case VariableKind::Recursion: return std::make_unique<CVariableZOPCategoryRecursion>(name);
  case VariableKind::Directory: return std::make_unique<CVariableZOPDirectory>(name);
  case VariableKind::Type: return std::make_unique<CVariableZOPType>(name);
  case VariableKind::Pattern: return std::make_unique<CVariableZOPPattern>(name);
  case VariableKind::TypeInstance: return std::make_unique<CVariableZOPTypeInstance>(name, typeName);
  case VariableKind::Script: return std::make_unique<CVariableZOPScript>(name);
  case VariableKind::Static: return std::make_unique<CVariableZOPStaticMacro>(name);
  default: return nullptr;
  }
}

// A built-in kind name, else a TYPE of the main script (an exact key, no shortcut).
bool ResolveDeclaredKind(CRunningBody* main, int& typeCache, VariableKind& kind, CVariable*& typeVariable,
                         const std::u16string& typeName) {
  typeVariable = nullptr;
  kind = VariableKind::Unknown;
  if (std::optional<VariableKind> builtin = FindKindByName(typeName)) {
    kind = *builtin;
    return true;
  }
  if (!main)
    return false;
  CachedIndex cached = main->GetVariables().CacheOfSlot(typeCache);
  if (!main->GetVariables().FindTypeVariable(cached, kind, typeVariable, typeName))
    return false;
  typeCache = cached.slot;
  return true;
}

// A declaration message names the variable and its type.
void ReportDeclaration(CRunningBody& schema, int scriptId, const std::u16string& name, const std::u16string& typeName,
                       std::int32_t relatedLine = 0) {
  MessageLocation location = schema.GetSourceLocation();
  location.name = name;
  location.type = typeName;
  location.relatedLineNumber = relatedLine;
  CMessage message(schema.Twin(scriptId), location);
  message.Report();
}

} // namespace

VariableKind CRunningBody::ResolveVariableKind(CRunningBody* main, int& typeCache, CVariable*& typeVariable, const std::u16string& name,
                                                 const std::u16string& typeName) {
  VariableKind kind = VariableKind::Unknown;
  if (ResolveDeclaredKind(main, typeCache, kind, typeVariable, typeName))
    return kind;
  ReportDeclaration(*this, msg::ERR_DECL_SCRIPT_VAR_3, name, typeName);
  return VariableKind::Unknown;
}

std::unique_ptr<CVariable> CRunningBody::CreateVariable(VariableKind kind, const std::u16string& name,
                                                          const std::u16string& typeName) {
  std::unique_ptr<CVariable> variable = NewVariableOfKind(kind, name, typeName);
  if (!variable) {
    MessageLocation location = GetSourceLocation();
    location.commandText = u"Failure To Create Variable: " + name + u"::" + typeName;
    CMessage message(msg::ERR_EXEC_ENVIRON_FATAL_1, location);
    message.Report();
    return nullptr;
  }
  variable->CreateValue();
  variable->SetOwner(*this);
  return variable;
}

CVariable* CRunningBody::DeclareVariable(CRunningBody* main, int& cache, int& typeCache, VariableKind contentKind,
                                           bool errorIfExists, const std::u16string& name, const std::u16string& typeName) {
  if (!name.empty() && name.front() == u':') {
    MessageLocation location = GetSourceLocation();
    location.commandText = u"Cannot Declare variable With Short Label " + name;
    CMessage message(msg::ERR_EXEC_ENVIRON_FATAL_1, location);
    message.Report();
    return nullptr;
  }
  CVariable* typeVariable = nullptr;
  const VariableKind kind = ResolveVariableKind(main, typeCache, typeVariable, name, typeName);
  if (kind == VariableKind::Unknown)
    return nullptr;
  return DeclareVariableOfKind(cache, contentKind, kind, errorIfExists, name, typeName);
}

CVariable* CRunningBody::DeclareVariableOfKind(int& cache, VariableKind contentKind, VariableKind kind,
                                                 bool errorIfExists, const std::u16string& name,
                                                 const std::u16string& typeName) {
  bool ambiguous = false;
  CVariable* existing = GetVariables().FindVariable(cache, ambiguous, name);
  if (ambiguous)
    return nullptr;
  if (existing) {
    const bool sameKind = existing->GetKind() == kind;
    if (sameKind)
      existing->SetCreatedNow(false);
    if (sameKind && !errorIfExists)
      return existing;
    ReportDeclaration(*this, msg::ERR_DECL_SCRIPT_VAR_2, name, typeName, existing->GetDeclarationLine());
    return nullptr;
  }

  VariableKind createKind = kind;
  if (contentKind == VariableKind::TypeInstance) {
    contentKind = kind;
    createKind = VariableKind::TypeInstance;
  }
  std::unique_ptr<CVariable> variable = CreateVariable(createKind, name, typeName);
  if (!variable)
    return nullptr;
  variable->SetDeclaredKind(contentKind);
  variable->SetCreatedNow(true);
  CVariable* added = variable.get();
  cache = GetVariables().Add(added->GetQualifiedName(), std::move(variable));
  return added;
}

CVariable* DeclareTypedVariable(int& cache, int& typeCache, VariableKind listKind, ExecutionContext& run,
                                const std::u16string& name, const std::u16string& typeName, TypedDeclaration how) {
  CRunningBody& schema = run.body;
  if (listKind == VariableKind::List)
    return DeclareListVariable(cache, typeCache, how.enterMembers, run, name, typeName);
  if (!FindKindByName(typeName))
    return CreateInstanceOfLoadedType(cache, typeCache, run, name, typeName, how.enterMembers);
  const bool mainOnly =
      typeName == u"ZOP:TYPE" || typeName == u"ZOP:PATTERN" || typeName == u"ZOP:SCRIPT" || typeName == u"ZOP:DIRECTORY";
  if (mainOnly && schema.GetEntityKind() != EntityKind::MainScript && name.find(u':') == std::u16string::npos &&
      !how.mainKindsAnywhere) {
    ReportDeclaration(schema, msg::ERR_DECL_SCRIPT_VAR_15, name, typeName);
    return nullptr;
  }
  CVariable* variable =
      schema.DeclareVariable(run.generation.mainSchema, cache, typeCache, listKind, true, name, typeName);
  if (auto* directory = dynamic_cast<CVariableZOPDirectory*>(variable))
    directory->SetDefaultFolder(run.generation.mainScriptFolder);
  return variable;
}

CVariable* DeclareCommandVariable(const PatternElement& command, ExecutionContext& run) {
  return DeclareTypedVariable(CacheCell(run, command.leftOperandCache), CacheCell(run, command.declaredTypeCache),
                              command.declaredListKind, run, command.leftOperandName, command.declaredTypeText);
}

bool ExecuteDeclaration(int index, ExecutionContext& run) {
  const PatternElement& command = run.program.GetCommands()[index];
  CVariable* variable = DeclareCommandVariable(command, run);
  if (!variable)
    return false;
  switch (variable->GetKind()) {
  case VariableKind::Integer:
  case VariableKind::Float: variable->ClearValue(); break;
  case VariableKind::Bool: variable->SetValue(u"FALSE"); break;
  default: break;
  }
  const bool sized = !command.listSizeNumber.empty() || !command.listSizeName.empty();
  if (command.declaredListKind != VariableKind::Unknown && sized) {
    int size = 0;
    if (!GetDeclaredListSize(command, run, size))
      return false;
    AppendDefaultListElements(*variable, size);
  }
  // The "#name :: TYPE = value" form declares with a value, which must not be lost.
  if (!command.typeOnlyDeclaration && !command.expressionTerms.empty()) {
    run.resolved.left = variable;
    return ExecuteAssignment(command, Operator::cmd_operator_assign, run);
  }
  return true;
}

// The command is read, never written: the variables its sides resolve to are the run's.
bool ExecuteDeclareAndAssign(int index, ExecutionContext& run) {
  const PatternElement& command = run.program.GetCommands()[index];
  CVariable* variable = DeclareCommandVariable(command, run);
  if (!variable)
    return false;
  run.resolved.left = variable;
  return ExecuteAssignment(command, command.operatorKind, run);
}

} // namespace zop
