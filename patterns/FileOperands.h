// Assignments whose operands are files, streams, loadable sources or generated patterns:
// which form takes the command, and the file operations the forms share.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <string_view>
#include <vector>

namespace zop {

class CPatternSchema;
class CRunningBody;
class CVariable;
class CVariableZOPCategoryList;

// What an assignment hands to the file, stream and directory forms once both sides are
// resolved.
struct FileOperandInputs {
  CVariable* leftVariable = nullptr;
  VariableKind leftKind = VariableKind::Unknown;
  VariableKind leftContentKind = VariableKind::Unknown;
  CVariableZOPCategoryList* leftList = nullptr;
  std::u16string leftText; // for FILE on the left: the path
  // For FILE on the left: the directory it was called on.
  std::u16string_view leftReceiver;
  Operator op = Operator::None;
  CVariable* rightVariable = nullptr;
  std::u16string_view rightReceiver; // for FILE on the right: its directory
  VariableKind rightKind = VariableKind::Unknown;
  VariableKind rightContentKind = VariableKind::Unknown;
  CVariableZOPCategoryList* rightList = nullptr;
  // The right side's value (for FILE on the right: the search path). Not owned: it may
  // be a large stream's own text, which is not copied.
  const std::u16string* rightValue = nullptr;
  const std::u16string& RightText() const {
    static const std::u16string kNone;
    return rightValue ? *rightValue : kNone;
  }
};

// The form of an assignment that a file, stream or directory operand takes; handled is
// false when none does and the assignment goes on as a plain one.
bool ExecuteFileOperand(const PatternElement& command, const FileOperandInputs& in, ExecutionContext& run,
                        bool& handled);


} // namespace zop
