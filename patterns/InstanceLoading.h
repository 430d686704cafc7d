// Type instances: data parsed by a loaded TYPE and entered as variables of the schema,
// and TYPE sources loaded into variables.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <memory>
#include <string>

namespace zop {

class CPatternSchema;
class CRunningBody;
class ScratchFile;
class CTypeSchema;
class CVariable;
class CVariableZOPCategoryList;

// The data file at path parsed by the TYPE typeName into the instance variableName.
bool LoadFileIntoInstance(int& typeCache, int& variableCache, ExecutionContext& run, const std::u16string& path,
                          const std::u16string& typeName, const std::u16string& variableName);
// The text of the stream streamName parsed by the TYPE typeName into variableName.
bool LoadTextIntoInstance(const std::u16string& source, int& typeCache, int& variableCache, ExecutionContext& run,
                          const std::u16string& streamName, const std::u16string& typeName,
                          const std::u16string& variableName);
// A data file or a stream's text parsed by the TYPE typeName and handed to list, the
// list a running double loop walks.
bool LoadFileIntoLoopList(int& typeCache, CVariableZOPCategoryList& list, ExecutionContext& run,
                          const std::u16string& path, const std::u16string& typeName,
                          const std::u16string& variableName);
bool LoadTextIntoLoopList(const std::u16string& source, int& typeCache, CVariableZOPCategoryList& list,
                          ExecutionContext& run, const std::u16string& streamName, const std::u16string& typeName,
                          const std::u16string& variableName);
// Data for a TYPE to parse: its text and the name messages give its source (a data
// file's name or a stream's).
struct DataSource {
  CTypeSchema* type = nullptr;
  std::u16string text;
  std::u16string name;
};
// data parsed by its type into a new instance declared as variableName, replacing the
// instance that name held.
bool BuildInstanceFromText(DataSource data, int& typeCache, int& variableCache, ExecutionContext& run,
                           const std::u16string& typeName, const std::u16string& variableName);
// How an instance's holder is declared.
struct InstanceDeclaration {
  VariableKind contentKind = VariableKind::Unknown; // the holder's declared content
  // A name already declared is reported; else a variable of the same kind is taken.
  bool errorIfExists = true;
  bool enterMembers = true; // the instance's members go into the table
};
// name declared as the holder of instance (replacing an earlier instance and its
// members).
CVariable* DeclareInstanceVariable(int& variableCache, int& typeCache, std::shared_ptr<CTypeSchema> instance,
                                   ExecutionContext& run, const std::u16string& name, const std::u16string& typeName,
                                   InstanceDeclaration how);
// Where a variable lies in an instance: its own index range, or the whole instance for
// a variable without one (-1/-1).
struct InstanceRange {
  int first = -1;
  int last = -1;
};
InstanceRange RangeInInstance(const CVariable& variable, const CTypeSchema& instance);
// The instance's entries first..last entered in the body's table, their names moved
// from oldPrefix to newPrefix.
bool EnterInstanceVariables(CRunningBody& body, CTypeSchema& instance, int first, int last,
                            const std::u16string& oldPrefix, const std::u16string& newPrefix);
void EnterInstanceVariable(CRunningBody& body, CVariable& member);
// A declaration of a user TYPE's instance, or of a list of them, its members entered
// when asked.
CVariable* CreateInstanceOfLoadedType(int& cache, int& typeCache, ExecutionContext& run, const std::u16string& name,
                                      const std::u16string& typeName, bool enterMembers = true, bool asList = false);

} // namespace zop
