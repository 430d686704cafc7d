// What variables and variable tables need of the entity that declares them. The declared
// entity of the type and pattern layers implements it; variables only refer to it.
#pragma once

#include "runtime/MessageLocation.h"
#include "variables/VariableKind.h"

#include <cstdint>
#include <string>

namespace zop {

class CVariable;

class CVariableOwner {
public:
  virtual ~CVariableOwner() = default;

  // Origin of the entity: a file path, or a stream name when it was read from a stream.
  virtual std::u16string GetFilePath() const = 0;
  virtual std::u16string GetStreamName() const = 0;
  // Line of the command that runs now; -1 when none.
  virtual std::int32_t GetCurrentLine() const = 0;
  virtual EntityKind GetEntityKind() const = 0;
  // Where messages about the entity's variables are located.
  virtual MessageLocation GetSourceLocation() = 0;
  // The variable name of kindName as the entity sees it; null (reported) when it has
  // none. Without a table of its own the entity finds nothing.
  virtual CVariable* FindUsableVariable(const std::u16string& name, const std::u16string& kindName) {
    (void)name;
    (void)kindName;
    return nullptr;
  }
  // A list or list member used where no loop walks listName; silent unless overridden.
  virtual void ReportListOutsideLoop(std::u16string variableName, std::u16string listName) {
    (void)variableName;
    (void)listName;
  }
};

// The prefix of the keys of what owner declares: a relative file path as it stands, an
// absolute one reduced to its file name, the stream name when there is no file path.
std::u16string DeclarationPrefix(const CVariableOwner& owner);

// "Operand types are not compatible with this operation" at owner's location:
// ERR_DECL_PATTERN_VAR_9 when the location's entity kind is MacroPattern, else
// ERR_DECL_SCRIPT_VAR_9. owner may be null.
void ReportPatternExecError309(CVariableOwner* owner);

// "Type of left and right operand must be identical": ERR_DECL_PATTERN_VAR_10 or
// ERR_DECL_SCRIPT_VAR_10, as above.
void ReportPatternExecError310(CVariableOwner* owner);

} // namespace zop
