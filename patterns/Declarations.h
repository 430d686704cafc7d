// Declaration commands: variables of the built-in kinds and of loaded TYPEs.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>

namespace zop {

class CVariable;

// What DeclareTypedVariable may do.
struct TypedDeclaration {
  bool enterMembers = true; // a loaded TYPE's instance enters its members in the table
  // A MAIN-only kind such as ZOP:TYPE is declared outside the main script too.
  bool mainKindsAnywhere = false;
};
// name declared with typeName in run.body; a loaded TYPE gives an instance. The caches
// are the table slots of the name and the type name.
CVariable* DeclareTypedVariable(int& cache, int& typeCache, VariableKind listKind, ExecutionContext& run,
                                const std::u16string& name, const std::u16string& typeName,
                                TypedDeclaration how = {});
// The variable a declaring command names, declared with its type; null after reporting.
CVariable* DeclareCommandVariable(const PatternElement& command, ExecutionContext& run);
// "#name :: TYPE", with or without a value.
bool ExecuteDeclaration(int index, ExecutionContext& run);

// "#name :: TYPE = value": the declaration, then the assignment.
bool ExecuteDeclareAndAssign(int index, ExecutionContext& run);

} // namespace zop
