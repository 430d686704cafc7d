// One running MAIN, PATTERN or SCRIPT body: what a run of a compiled program changes.
// It keeps the program's names and origin, a variable table of its own, the current line
// and source that its messages point at, and the TYPE schemas loaded into it. The program
// is shared and read only: a macro call copies none of its commands.
#pragma once

#include "runtime/MessageLocation.h"
#include "types/VREntity.h"
#include "variables/Variable.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zop {

class CPatternSchema;
class CTypeSchema;

class CRunningBody : public CVREntity {
public:
  // A body without commands: the one that loads the main script and locates the messages
  // before it runs.
  CRunningBody();
  // The body of program (a MAIN once checked, a prepared macro for one call): the
  // program's names and origin and an empty table.
  explicit CRunningBody(std::shared_ptr<const CPatternSchema> program);
  CRunningBody(const CRunningBody&) = delete;
  CRunningBody& operator=(const CRunningBody&) = delete;
  ~CRunningBody() override;

  const CPatternSchema& Program() const { return *program_; }

  // Current source name, current line and its text, mark "^", no column, the entity
  // kind: where every message of a running body starts.
  MessageLocation GetSourceLocation() override;
  // Line of the current source file, read anew; "" without a file or for line -1.
  std::u16string GetCurrentSourceLine(std::int32_t line) const;
  void ReportDivisionByZero() override;
  void ReportListOutsideLoop(std::u16string variableName, std::u16string listName) override;
  // LookupVariable, reporting a miss.
  CVariable* FindUsableVariable(const std::u16string& name, const std::u16string& kindName) override;
  // Releases the variables of the table and forgets the loaded types.
  void Clear() override;

  // Variable lookup (the name is replaced by the variable's full name where stated).
  CVariable* FindVariableOfKind(std::u16string& name, int& cache, const std::u16string& kindName);
  bool ResolveVariable(std::u16string& name, int& cache, CVariable*& variable);
  bool LookupVariable(std::u16string& name, int& cache, CVariable*& variable, bool quiet,
                      const std::u16string& kindName);
  // name among the ZOP:TYPE, macro and directory variables of main (none without one).
  bool LookupMainVariable(CRunningBody* main, std::u16string& name, int& cache, CVariable*& variable,
                          const std::u16string& kindName);
  void ReportUndeclaredVariable(const std::u16string& name);
  void ReportMissingImplementation(const std::u16string& commandText);
  // The 600xxx id in a MAIN script or SCRIPT macro, the 800xxx id elsewhere.
  int Twin(int scriptId) const;
  void ReportWithName(int scriptId, const std::u16string& name);
  // A declaration message naming the variable and its type.
  void ReportDeclaration(int scriptId, const std::u16string& name, const std::u16string& typeName,
                         std::int32_t relatedLine = 0);

  // Declarations.
  // A type name is a built-in kind or a TYPE of main, the run's main body.
  VariableKind ResolveVariableKind(CRunningBody* main, int& typeCache, CVariable*& typeVariable,
                                   const std::u16string& name, const std::u16string& typeName);
  CVariable* DeclareVariable(CRunningBody* main, int& cache, int& typeCache, VariableKind contentKind,
                             bool errorIfExists, const std::u16string& name, const std::u16string& typeName);
  // As DeclareVariable, with the kind already known.
  CVariable* DeclareVariableOfKind(int& cache, VariableKind contentKind, VariableKind kind, bool errorIfExists,
                                   const std::u16string& name, const std::u16string& typeName);
  // As DeclareVariable(nullptr, ..., VariableKind::Unknown, true, name, typeName) for each
  // of names in turn, stopping at the first that fails (reported); the variables declared,
  // in order. Names that cannot answer each other's lookup (distinct, without '~' or '@',
  // not starting with ':') are entered together after the last one is made, so that no
  // lookup walks the ones made before it.
  std::vector<CVariable*> DeclareNewVariables(const std::vector<std::u16string>& names, const std::u16string& typeName);
  // A variable of kind for this body (value created, owner set), not entered anywhere.
  std::unique_ptr<CVariable> CreateVariable(VariableKind kind, const std::u16string& name, const std::u16string& typeName);

  // Instance name -> TYPE schema loaded at run time; not owned.
  std::map<std::u16string, CTypeSchema*>& GetLoadedTypes() { return loadedTypes_; }

private:
  // What NewDeclaredVariable gives: the new variable, or none and the existing one to give
  // instead (none after a failure, which is reported).
  struct NewVariable {
    std::unique_ptr<CVariable> made;
    CVariable* existing = nullptr;
  };
  // The lookup and making of DeclareVariableOfKind, without entering the variable.
  NewVariable NewDeclaredVariable(int& cache, VariableKind contentKind, VariableKind kind, bool errorIfExists,
                                  const std::u16string& name, const std::u16string& typeName);

  std::shared_ptr<const CPatternSchema> program_;
  std::map<std::u16string, CTypeSchema*> loadedTypes_;
};

// name in the table of main, the run's main body (nothing reported; none without one).
CVariable* FindMainVariable(CRunningBody* main, const std::u16string& name, int& cache);
// A method called on a receiver: "dir:FILE" is main's variable FILE (the name after the
// last ':') called on "dir". No variable for a name without ':' or a method main lacks.
struct ReceiverMethod {
  CVariable* variable = nullptr;
  std::u16string_view receiver; // both view the name looked up
  std::u16string_view method;
};
ReceiverMethod FindReceiverMethod(CRunningBody* main, std::u16string_view name, int& cache);

} // namespace zop
