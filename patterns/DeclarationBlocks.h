// The blocks that frame a body: verbatim strings and streams, and the declaration block
// that binds a call's actual parameters to the declared ones.
#pragma once

#include "patterns/ExecutionContext.h"
#include "patterns/PatternElement.h"

namespace zop {

class CPatternSchema;
class CRunningBody;

bool ExecuteVerbatimStringBlock(int begin, int end, ExecutionContext& run);
bool ExecuteVerbatimStreamBlock(int begin, int end, ExecutionContext& run);
// A verbatim stream holds texts only; false after reporting any other command.
bool CheckVerbatimStreamBlock(CRunningBody& body, int begin, int end);
// The declaration block: the run name logged, the parameters checked and bound, the
// body run.
bool ExecuteDeclarationBlock(int begin, int end, ExecutionContext& run);
// The frame's actual operands against its declared parameters: count, '&' on constants
// and on the '#' parameters of callerFrame (null: none), and kinds. The parameters take
// the kinds of the actuals they bind.
bool CheckActualParameters(CRunningBody& body, CallFrame& frame, const CallFrame* callerFrame);
// Every parameter of the innermost frame declared as a variable of the body and given
// its actual's value.
bool BindDeclaredParameters(ExecutionContext& run);

} // namespace zop
