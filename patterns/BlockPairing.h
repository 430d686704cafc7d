// The block pass of a compiled program: every BEGIN paired with the END that closes it,
// and the messages for a block command without its partner.
#pragma once

#include "patterns/PatternElement.h"
#include "runtime/MessageLocation.h"

#include <cstdint>
#include <vector>

namespace zop {

class CEntityOrigin;
class CPatternSchema;

// Pairs every BEGIN of schema with the END that closes it, gives each BEGIN its index as
// block id and fills table with the pairs in the order of their ENDs. At the first
// unpaired, mismatched or duplicate block command it reports and fails.
bool PairBlocks(CPatternSchema& schema, std::vector<BlockPair>& table);

// Whether the nearest COMMENT command before index is a BEGIN.
bool IsInsideComment(const CPatternSchema& schema, std::int32_t index);

// Whether an END closes a BEGIN (or two commands with one marker are the same): same
// command or element kind, and the parts their family compares.
bool CommandsMatch(const PatternElement& first, const PatternElement& second);

// A block command without its BEGIN in entity (related may be null); also a text without
// header for the parse drivers.
void ReportMissingBegin(const CEntityOrigin& entity, const PatternElement* related, const PatternElement& command);

} // namespace zop
