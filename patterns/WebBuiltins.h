// The communication built-ins: WWW downloads a web page, EMAIL is declared but sends
// nothing. Handlers of the built-in dispatcher (BuiltinCommands.h).
#pragma once

#include "patterns/BuiltinCall.h"

#include <string>
#include <vector>

namespace zop {

// WWW(url): the page goes to "result.html" in the current folder and its text, up to a
// first U+0000, is the result. A failed download reports ERR_EXEC_SCRIPT_FUNC_1 (its
// pattern twin outside scripts) with the negative error code of WebDownload.h.
bool DownloadWebPage(const BuiltinCall& call, BuiltinResult& result);
// EMAIL(...): reports ERR_EXEC_SCRIPT_MACRO_9 naming "ZOP:COMMUNICATION:EMAIL()" and fails.
bool SendEmail(const BuiltinCall& call, BuiltinResult& result);

// The one operand of a built-in, as a stream operand. False after reporting a count
// other than one (before evaluating anything) or a kind it does not take.
bool EvaluateSingleTextOperand(const PatternElement& element, CommandKind kind,
                               const std::vector<PatternOperand>& operands, ExecutionContext& run,
                               std::u16string& text);

} // namespace zop
