// Declaration commands: a declared type name to a list, a loaded TYPE's instance or a
// variable of the running body (RunningBody.h keeps the rules for names in use).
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

CVariable* DeclareTypedVariable(int& cache, int& typeCache, VariableKind listKind, ExecutionContext& run,
                                const std::u16string& name, const std::u16string& typeName, TypedDeclaration how) {
  CRunningBody& body = run.body;
  if (listKind == VariableKind::List)
    return DeclareListVariable(cache, typeCache, how.enterMembers, run, name, typeName);
  if (!FindKindByName(typeName))
    return CreateInstanceOfLoadedType(cache, typeCache, run, name, typeName, how.enterMembers);
  const bool mainOnly =
      typeName == u"ZOP:TYPE" || typeName == u"ZOP:PATTERN" || typeName == u"ZOP:SCRIPT" || typeName == u"ZOP:DIRECTORY";
  if (mainOnly && body.GetEntityKind() != EntityKind::MainScript && name.find(u':') == std::u16string::npos &&
      !how.mainKindsAnywhere) {
    body.ReportDeclaration(msg::ERR_DECL_SCRIPT_VAR_15, name, typeName);
    return nullptr;
  }
  CVariable* variable =
      body.DeclareVariable(run.generation.mainBody, cache, typeCache, listKind, true, name, typeName);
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
