// PATTERN and SCRIPT sources loaded at run time into the variables that hold them.
#pragma once

#include "patterns/ExecutionContext.h"

#include <memory>
#include <string>

namespace zop {

class CPatternSchema;
class CRunningBody;
class ScratchFile;
class CVariable;

// The macro source at path (kind MacroPattern or MacroScript) parsed, prepared and held
// by variable, whose unqualified name it must declare. False after reporting. A scratch
// copy the source was read from (an archive member) lives on with the macro.
bool LoadMacroFileIntoVariable(EntityKind kind, CVariable& variable, ExecutionContext& run, const std::u16string& path,
                               std::shared_ptr<const ScratchFile> scratchCopy = nullptr);
// The same for the text of the stream streamName.
bool LoadMacroTextIntoVariable(EntityKind kind, const std::u16string& text, CVariable& variable,
                               ExecutionContext& run, const std::u16string& streamName);
// variable takes macro (named after it) whatever the name rule finds: ERR_DECL_SCRIPT_VAR_12
// for a script, ERR_DECL_SCRIPT_VAR_13 for a pattern whose declaredName is not the
// variable's unqualified name.
bool AttachMacroSchema(CRunningBody& body, CVariable& variable, std::unique_ptr<CPatternSchema> macro,
                       const std::u16string& declaredName);

} // namespace zop
