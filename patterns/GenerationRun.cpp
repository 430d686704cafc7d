/*
 * Counts a run as failed once an error was recorded or cancellation requested.
 */
#include "patterns/GenerationRun.h"

#include "runtime/GeneratorMain.h"

namespace zop {

bool GenerationRun::HasFailed() const { return errorReported || CancelRequested(); }

} // namespace zop
