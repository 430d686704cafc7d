// The pass over a freshly parsed schema: every text embedded in an escaped literal is
// parsed as a constant string into embedded commands. The loader, the entity that loads
// the source, chooses the message family; false after reporting.
#pragma once

#include <cstdint>

namespace zop {

class CPatternSchema;
class CVREntity;
struct EmbeddedText;

bool ResolveEmbeddedTexts(const CVREntity& loader, CPatternSchema& parsed);
bool ResolveTermEmbeddedTexts(const CVREntity& loader, CPatternSchema& parsed);
bool ResolveTermArgumentTexts(const CVREntity& loader, CPatternSchema& parsed);
void ReportEmbeddedPlaceholderError(const CVREntity& loader, const CPatternSchema& parsed, std::int32_t line);

// Replaces text's embedded commands by the commands of parsed.
void FillEmbeddedCommands(const CPatternSchema& parsed, EmbeddedText& text);

} // namespace zop
