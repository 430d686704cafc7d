// Declaration commands: variables of the built-in kinds and of loaded TYPEs.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>

namespace zop {

class CVariable;

// name declared with typeName in run.body (a MAIN-only kind such as ZOP:TYPE only in
// the main script unless anywhere); a loaded TYPE gives an instance, its members entered
// when enterMembers. The caches are the table slots of the name and the type name.
CVariable* DeclareTypedVariable(int& cache, int& typeCache, VariableKind listKind, bool enterMembers, bool anywhere,
                                ExecutionContext& run, const std::u16string& name, const std::u16string& typeName);
// The variable a declaring command names, declared with its type; null after reporting.
CVariable* DeclareCommandVariable(const PatternElement& command, ExecutionContext& run);
// "#name :: TYPE", with or without a value.
bool ExecuteDeclaration(int index, ExecutionContext& run);

} // namespace zop
