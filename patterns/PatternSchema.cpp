/*
 * Holds a compiled program's commands together with the data derived from them. The commands and
 * the block table are completed first; only then do IndexBlockEnds and NumberCaches give values
 * that fit, and a later change to either input needs the matching call again. A copy carries the
 * derived data along, so it needs no new pass.
 */
#include "patterns/PatternSchema.h"

#include "patterns/CacheSlots.h"
#include "types/TypeSchema.h"

namespace zop {

CPatternSchema::CPatternSchema() = default;

CPatternSchema::CPatternSchema(const CPatternSchema& other)
    : CEntityOrigin(other), CHeldPatternSchema(other), commands_(other.commands_), blockTable_(other.blockTable_), blockEnds_(other.blockEnds_),
      cacheSlotCount_(other.cacheSlotCount_), macroLayout_(other.macroLayout_) {}

CPatternSchema& CPatternSchema::operator=(const CPatternSchema& other) {
  if (this == &other)
    return *this;
  CEntityOrigin::operator=(other);
  blockEnds_ = other.blockEnds_;
  commands_ = other.commands_;
  blockTable_ = other.blockTable_;
  cacheSlotCount_ = other.cacheSlotCount_;
  macroLayout_ = other.macroLayout_;
  return *this;
}

void CPatternSchema::NumberCaches() { cacheSlotCount_ = NumberCacheSlots(commands_); }

CPatternSchema::~CPatternSchema() { Clear(); }

void CPatternSchema::Clear() {
  ClearCommands();
  ClearBlockTable();
  cacheSlotCount_ = 0;
  macroLayout_ = MacroLayout();
}

void CPatternSchema::IndexBlockEnds() {
  blockEnds_.clear();
  blockEnds_.reserve(blockTable_.size());
  // When two pairs share a BEGIN block id, emplace keeps the first.
  for (const BlockPair& pair : blockTable_)
    blockEnds_.emplace(pair.begin.blockId, pair.endIndex);
}

int CPatternSchema::FindBlockEnd(int index) const {
  // index is not range-checked here, so it must lie within the commands.
  const auto found = blockEnds_.find(commands_[index].blockId);
  return found != blockEnds_.end() ? found->second : -1;
}

// other must really be a CPatternSchema, because the cast is unchecked.
void CPatternSchema::CopySchemaFrom(const CHeldPatternSchema& other) {
  *this = static_cast<const CPatternSchema&>(other);
}

std::shared_ptr<CHeldPatternSchema> CSchemaFactory::NewPatternSchema() {
  return std::make_shared<CPatternSchema>();
}

std::shared_ptr<CHeldTypeSchema> CSchemaFactory::NewTypeSchema() {
  return std::make_shared<CTypeSchema>();
}

} // namespace zop
