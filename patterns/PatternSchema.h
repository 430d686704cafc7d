// One compiled MAIN, PATTERN or SCRIPT entity: its command array, the table that pairs
// every BEGIN with its END and the index over it, the lookup-cache count and the macro
// layout. What a run of it changes lives in its running body (RunningBody.h); the
// program itself has no variables.
//
// The passes that complete it are free functions beside it: the block pass
// (BlockPairing.h), the check (SchemaChecks.h), the preparation of a main script or
// macro (SchemaPreparation.h), the compiler's appending (CommandBuilding.h) and the
// listing (SchemaDump.h). Running it is the interpreter's work (Executor.h and the units
// beside it): the commands are read there, never written.
#pragma once

#include "patterns/PatternElement.h"
#include "types/VREntity.h"
#include "variables/HeldSchema.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zop {

// Where a prepared macro's declaration block lies, and which texts its calls' line-end
// rule touches: all fixed once the macro is loaded.
struct MacroLayout {
  int begin = -1; // the declaration's BEGIN and END; -1 without a prepared declaration
  int end = -1;
  int prependLineEndAt = -1; // first text at or after the BEGIN: a line end put in front
  int dropLineEndAt = -1;    // last text at or before the END that ends with a line end
};

class CPatternSchema : public CEntityOrigin, public CHeldPatternSchema {
public:
  CPatternSchema();
  CPatternSchema(const CPatternSchema& other);
  CPatternSchema& operator=(const CPatternSchema& other);
  ~CPatternSchema() override;

  // Empties the commands and the block table. The names and the origin stay.
  void Clear();
  void ClearCommands() {
    commands_.clear();
  }
  void ClearBlockTable() { blockTable_.clear(); }

  void ReserveCommands(std::size_t count) { commands_.reserve(count); }

  // The block table as END index per BEGIN block id; the check builds it once the
  // blocks are paired (a program made otherwise calls it when its table is complete).
  void IndexBlockEnds();
  // Index of the END paired with the BEGIN at index; -1 when it has none.
  int FindBlockEnd(int index) const;
  // Where the declaration block lies and which texts the line-end rule touches; set
  // once by the macro's preparation.
  const MacroLayout& GetMacroLayout() const { return macroLayout_; }
  void SetMacroLayout(const MacroLayout& layout) { macroLayout_ = layout; }
  // Numbers the lookup caches of the commands, once the passes that complete them are
  // done; a run keeps one cell per number.
  void NumberCaches();
  std::int32_t GetCacheSlotCount() const { return cacheSlotCount_; }

  // The compiled program. Running reads it through the const accessors only; the
  // compiler, its passes and the loaders write through the mutable ones.
  const std::vector<PatternElement>& GetCommands() const { return commands_; }
  const std::vector<BlockPair>& GetBlockTable() const { return blockTable_; }
  std::vector<PatternElement>& MutableCommands() { return commands_; }
  std::vector<BlockPair>& MutableBlockTable() { return blockTable_; }

  void ClearSchema() override { Clear(); }
  void SetSchemaEntityKind(EntityKind kind) override { SetEntityKind(kind); }
  std::u16string GetSchemaName() const override { return GetName(); }
  void CopySchemaFrom(const CHeldPatternSchema& other) override;

private:
  std::vector<PatternElement> commands_;
  std::vector<BlockPair> blockTable_;
  std::unordered_map<int, int> blockEnds_; // BEGIN block id -> END index
  std::int32_t cacheSlotCount_ = 0;
  MacroLayout macroLayout_;
};

// Makes the schemas that pattern, script and type variables hold.
class CSchemaFactory : public CHeldSchemaFactory {
public:
  std::shared_ptr<CHeldPatternSchema> NewPatternSchema() override;
  std::shared_ptr<CHeldTypeSchema> NewTypeSchema() override;
};

} // namespace zop
