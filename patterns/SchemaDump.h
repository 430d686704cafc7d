// A compact listing of a program's commands on standard output.
#pragma once

#include "patterns/PatternOperand.h"

#include <vector>

namespace zop {

class CPatternSchema;

// Lists the commands: keywords, texts and placeholders, file names and stream texts in
// colour.
void DumpSchema(const CPatternSchema& schema);

// Writes the names of placeholders and expressions and the plain texts.
void DumpEmbeddedCommands(const std::vector<EmbeddedCommand>& commands);

} // namespace zop
