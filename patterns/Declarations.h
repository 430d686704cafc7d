// Declaration commands: variables of built-in kinds and of loaded TYPEs.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <vector>

namespace zop {

class CVariable;

CVariable* DeclareTypedVariable(int& cache, int& typeCache, VariableKind listKind, bool enterMembers, bool anywhere,
                                ExecutionContext& run, const std::wstring& name, const std::wstring& typeName);

bool ExecuteDeclaration(int index, ExecutionContext& run);

} // namespace zop
