// The receiving side of the compiler: completed commands enter a program's command
// array, and the locations that declaration messages point at.
#pragma once

#include "patterns/PatternElement.h"
#include "runtime/MessageLocation.h"

#include <cstdint>
#include <string>

namespace zop {

class CEntityOrigin;
class CPatternSchema;

// Appends a completed command from line with schema's file and source names; a stream
// text right after another joins it; a script or pattern declaration makes schema a
// macro script or pattern. The new command, or null when the text was joined.
PatternElement* AppendCommand(CPatternSchema& schema, const PatternElement& command, std::int32_t line);

// A parsed constant string may hold text, macro calls and placeholders only; at the
// first other command ERR_DECL_SCRIPT_LIT_2 (ERR_DECL_PATTERN_LIT_2 in a pattern) and false.
bool CheckConstantStringCommands(const CPatternSchema& schema);

// Where a declaration message of entity points: the command's line, and the related
// command's (related may be null).
DeclarationMessageLocation MakeDeclarationLocation(const CEntityOrigin& entity, const PatternElement* related,
                                                   const PatternElement& command);

// The condition of an IF line and the lists of an ALL line: the text after the keyword
// and one character, up to the last '$'; "" without the keyword.
std::u16string ExtractConditionDefinition(const std::u16string& line);
std::u16string ExtractLoopDefinition(const std::u16string& line);

} // namespace zop
