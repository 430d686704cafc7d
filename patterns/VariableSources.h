// TYPE sources loaded at run time into the variables that hold them: from a file or from
// a stream's text.
#pragma once

#include "patterns/ExecutionContext.h"

#include <memory>
#include <string>

namespace zop {

class CVariable;
class ScratchFile;

// A TYPE file loaded, checked and held by variable, whose name it must declare. A scratch
// copy the source was read from (an archive member) lives on with the TYPE.
bool LoadTypeFileIntoVariable(CVariable& variable, ExecutionContext& run, const std::u16string& path,
                              std::shared_ptr<const ScratchFile> scratchCopy = nullptr);
// A TYPE source held by a stream, parsed, checked and held by variable.
bool LoadTypeTextIntoVariable(const std::u16string& text, CVariable& variable, ExecutionContext& run,
                              const std::u16string& streamName);

} // namespace zop
