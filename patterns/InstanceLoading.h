// Type instances: data parsed by a loaded TYPE and entered as variables of the schema,
// and TYPE sources loaded into variables.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <memory>
#include <string>

namespace zop {

class CPatternSchema;
class CTypeSchema;
class CVariable;

// A TYPE file loaded, checked and held by variable, whose name it must declare.
bool LoadTypeFileIntoVariable(CVariable& variable, ExecutionContext& run, const std::wstring& path);
// The data file at path parsed by the TYPE typeName into the instance variableName.
bool LoadFileIntoInstance(int& typeCache, int& variableCache, ExecutionContext& run, const std::wstring& path,
                          const std::wstring& typeName, const std::wstring& variableName);
// text parsed by type into a new instance declared as variableName (sourceName names
// the data in messages).
bool BuildInstanceFromText(CTypeSchema& type, std::wstring text, int& typeCache, int& variableCache, bool errorIfExists,
                           ExecutionContext& run, const std::wstring& sourceName, const std::wstring& typeName,
                           const std::wstring& variableName);
// name declared as the holder of instance (replacing an earlier instance and its
// members), its members entered when asked.
CVariable* DeclareInstanceVariable(int& variableCache, int& typeCache, std::shared_ptr<CTypeSchema> instance,
                                   VariableKind contentKind, bool errorIfExists, ExecutionContext& run,
                                   bool enterMembers, const std::wstring& name, const std::wstring& typeName);
// The instance's entries first..last entered in the schema's table, their names moved
// from oldPrefix to newPrefix.
bool EnterInstanceVariables(CPatternSchema& schema, CTypeSchema& instance, int first, int last,
                            const std::wstring& oldPrefix, const std::wstring& newPrefix);
void EnterInstanceVariable(CPatternSchema& schema, CVariable& member);
// A declaration of a user TYPE's instance (without the list form).
CVariable* CreateInstanceOfLoadedType(int& cache, int& typeCache, ExecutionContext& run, const std::wstring& name,
                                      const std::wstring& typeName);

} // namespace zop
