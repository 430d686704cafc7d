// Type instances: data parsed by a loaded TYPE and entered as variables, and TYPE sources
// loaded into variables.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <memory>
#include <string>
#include <vector>

namespace zop {

class CPatternSchema;
class CVariable;
class CTypeSchema;

bool LoadTypeFileIntoVariable(CVariable& variable, ExecutionContext& run, const std::wstring& path);

bool LoadFileIntoInstance(int& typeCache, int& variableCache, ExecutionContext& run, const std::wstring& path,
                          const std::wstring& typeName, const std::wstring& variableName);

bool BuildInstanceFromText(CTypeSchema& type, std::wstring text, int& typeCache, int& variableCache, bool errorIfExists,
                           ExecutionContext& run, const std::wstring& sourceName, const std::wstring& typeName,
                           const std::wstring& variableName);

CVariable* DeclareInstanceVariable(int& variableCache, int& typeCache, std::shared_ptr<CTypeSchema> instance,
                                   VariableKind contentKind, bool errorIfExists, ExecutionContext& run,
                                   bool enterMembers, const std::wstring& name, const std::wstring& typeName);

bool EnterInstanceVariables(CPatternSchema& schema, CTypeSchema& instance, int first, int last,
                            const std::wstring& oldPrefix, const std::wstring& newPrefix);

void EnterInstanceVariable(CPatternSchema& schema, CVariable& member);

// A declaration of a user TYPE's instance (without the list form).
CVariable* CreateInstanceOfLoadedType(int& cache, int& typeCache, ExecutionContext& run, const std::wstring& name,
                                      const std::wstring& typeName);

} // namespace zop
