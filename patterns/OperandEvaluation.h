// Names to values: resolving an operand (running the macro or built-in it names on a
// right side), evaluating a variable at the current loop position, storing a value, and
// the placeholders that write a variable into the output.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <string_view>
#include <vector>

namespace zop {

class CPatternSchema;
class CVariable;

// name resolved to its variable, in run.schema's table or the main schema's; a right side
// runs what it names with arguments. With ownValue given, a plain variable's value is not
// copied into value: ownValue is set and the caller reads the variable's own text.
bool ResolveOperand(const PatternElement& command, const std::u16string& name, int& cache, bool rightSide,
                    CVariable*& variable, std::vector<PatternOperand>& arguments, ExecutionContext& run,
                    std::u16string& value, std::vector<std::u16string>& valueList, VariableKind& kind,
                    bool acceptInstanceElement, bool* ownValue = nullptr);
// What EvaluateOperand may do beyond reading a value at the current loop position.
struct EvaluateOptions {
  // A left side outside its loop stands for the list's first element (which the
  // assignment then writes, SetVariableValue).
  bool createElement = false;
  // A member of an instance in a list may be read outside the list's loop.
  bool acceptInstanceElement = false;
  // The value is viewed where it is stored (a variable's text or the loop's element,
  // valid until that changes) when it needs no copy.
  bool inPlace = false;
};

// An operand's value and kind; false after reporting.
struct EvaluatedOperand {
  bool ok = false;
  VariableKind kind = VariableKind::Unknown;
  // In the caller's text, or with inPlace where it is stored.
  std::u16string_view value;
  explicit operator bool() const { return ok; }
};

// The value of name at the current loop position (an empty name: command's expression),
// written into value unless inPlace leaves it where it is stored.
EvaluatedOperand EvaluateOperand(const PatternElement& command, const std::u16string& name, int& cache,
                                 ExecutionContext& run, std::u16string& value, EvaluateOptions options = {});
// value stored in variable: a list member at its loop's element, or outside every loop
// in the list's first element (appended to an empty list).
bool SetVariableValue(CPatternSchema& schema, CVariable& variable, LoopStack& loops, const std::u16string& value);
// The same with a value the caller gives up: a variable outside lists keeps it uncopied.
bool SetVariableValue(CPatternSchema& schema, CVariable& variable, LoopStack& loops, std::u16string&& value);
// A placeholder writes its variable's or expression's value into the output.
bool ExecuteIdentifierPlaceholder(int index, ExecutionContext& run);
bool ExecuteExpressionPlaceholder(int index, ExecutionContext& run);

} // namespace zop
