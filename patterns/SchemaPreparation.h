// The passes that make a checked MAIN, PATTERN or SCRIPT program ready to run.
#pragma once

#include <string>

namespace zop {

class CPatternSchema;

// The declaration block's BEGIN and END; false without one.
bool FindDeclarationBlock(const CPatternSchema& schema, int& first, int& last);

// Once after the check of a main script: the declaration named as the main script's,
// the blank rest of its line taken out of the text after it.
void PrepareAsMain(CPatternSchema& schema);

// Once after a PATTERN or SCRIPT source is parsed: the check (declaredName receives the
// declared name) and what every call of the macro would otherwise redo: blanks before
// line ends taken out of the texts, the declaration block and its blank first line, the
// texts of the line-end rule, the numbered lookup caches. False after reporting.
bool PrepareMacro(CPatternSchema& schema, std::u16string& declaredName);

// A line end removed with every blank and control character before it, right to left.
std::u16string StripBlanksBeforeLineEnds(std::u16string text);

} // namespace zop
