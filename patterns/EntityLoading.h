// Loading MAIN, PATTERN, SCRIPT and TYPE sources, from the start of a run or while it
// runs. The loader is the entity that loads: its location and kind go into the messages.
#pragma once

#include "types/ParseProgress.h"

#include <memory>
#include <string>

namespace zop {

class CPatternSchema;
class CTypeSchema;
class CVREntity;

// Fills target for a load from path (file name, '/' path, no stream, no kind yet) and
// reports the start.
void StartFileTarget(ParseTarget& target, const std::u16string& path);

// A TYPE source: progress line before, the new schema named after its source; target
// receives the kind name ("Type") on success.
bool LoadTypeFile(CVREntity& loader, std::unique_ptr<CTypeSchema>& schema, ParseTarget& target,
                  const std::u16string& path);
bool LoadTypeText(CVREntity& loader, const std::u16string& text, std::unique_ptr<CTypeSchema>& schema,
                  ParseTarget& target, const std::u16string& streamName);

// A MAIN, PATTERN or SCRIPT source: progress line, parse, the new schema named after its
// source, then the pass over its embedded texts. On a failed pass the new schema stays in
// schema for the caller. target receives the kind name on success.
bool LoadPatternFile(CVREntity& loader, int entityKind, std::unique_ptr<CPatternSchema>& schema, ParseTarget& target,
                     const std::u16string& path);
bool LoadPatternText(CVREntity& loader, int entityKind, const std::u16string& text,
                     std::unique_ptr<CPatternSchema>& schema, ParseTarget& target, const std::u16string& streamName);

} // namespace zop
