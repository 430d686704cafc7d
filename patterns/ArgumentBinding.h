// Binding a call's actual arguments to the caller's variables before the callee runs.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"
#include "runtime/MessageLocation.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zop {

class CPatternSchema;
class CRunningBody;
class CVariable;

// The call's own copies of its arguments bound: constant strings expanded, names
// resolved to their variables. Unless skipOverlap, no two arguments may share a part
// of one type instance. False after reporting.
bool BindActualArguments(const PatternElement& command, std::vector<PatternOperand>& arguments, ExecutionContext& run,
                         bool skipOverlap);
// Every pair of variables, in argument order, that lie in the same instance and share
// an entry is an overlap: the first one found is reported in body, naming the
// smaller part (the second on a tie), and gives false.
bool CheckArgumentOverlap(CRunningBody& body, std::span<CVariable* const> variables);
// The two variables' instance index lists (ascending) share an index.
bool HaveCommonIndex(const CVariable& first, const CVariable& second);
bool HaveCommonIndex(std::span<const std::int32_t> first, std::span<const std::int32_t> second);
// ERR_DECL_SCRIPT_MACRO_8, or its pattern twin, at location.
void ReportArgumentOverlap(const CRunningBody& body, MessageLocation location);

} // namespace zop
