// Assignments whose operands are files, streams, loadable sources or generated patterns.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

#include <string>
#include <vector>

namespace zop {

class CVariableZOPCategoryList;

// What an assignment hands to the file, stream and directory forms once both sides are
// resolved.
struct FileOperandInputs {
  CVariable* leftVariable = nullptr;
  VariableKind leftKind = VariableKind::Unknown;
  VariableKind leftContentKind = VariableKind::Unknown;
  CVariableZOPCategoryList* leftList = nullptr;
  std::wstring leftText; // for FILE on the left: the path
  Operator op = Operator::None;
  CVariable* rightVariable = nullptr;
  VariableKind rightKind = VariableKind::Unknown;
  VariableKind rightContentKind = VariableKind::Unknown;
  CVariableZOPCategoryList* rightList = nullptr;
  // The right side's value (for FILE on the right: the search path). Not owned: it may
  // be a large stream's own text, which is not copied.
  const std::wstring* rightValue = nullptr;
  const std::wstring& RightText() const {
    static const std::wstring kNone;
    return rightValue ? *rightValue : kNone;
  }
};

class CPatternSchema;
class CVariable;

// File, stream and directory operands of assignments, and what they load.
bool ExecuteFileOperand(const PatternElement& command, const FileOperandInputs& in, ExecutionContext& run,
                        bool& handled);

// The one existing file a ';'-separated search path names; "" after reporting.
std::wstring FindFileInSearchPath(CPatternSchema& schema, const std::wstring& searchPath);

bool ReadFileIntoStream(CPatternSchema& schema, CVariable& stream, const std::wstring& path);

bool WriteTextToFile(CPatternSchema& schema, const std::wstring& text, int encoding, bool byteOrderMark,
                     const std::wstring& path, GenerationRun& run);

} // namespace zop
