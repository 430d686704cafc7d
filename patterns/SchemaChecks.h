// The check of a parsed MAIN, PATTERN or SCRIPT program before it runs.
#pragma once

#include <string>

namespace zop {

class CPatternSchema;

// The check after a parse: the block pass (and the block-end index once the blocks are
// paired), the file frame of the entity kind (one header with a compatible VERSION
// enclosing one declaration block whose parameters are well formed), nothing but text
// and comments after the footer, no command that is not built yet. name receives the
// declared name. False after reporting.
bool CheckSchema(CPatternSchema& schema, std::u16string& name);

} // namespace zop
