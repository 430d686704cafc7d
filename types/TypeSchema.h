// A TYPE declaration or type instance, as far as variables and entities need it now:
// a declared entity with a name and an instance vector of a given size.
#pragma once

#include "types/VREntity.h"
#include "variables/HeldSchema.h"

#include <cstdint>

namespace zop {

class CTypeSchema : public CVREntity, public CHeldTypeSchema {
public:
  CTypeSchema() = default;
  CTypeSchema(const CTypeSchema& other) = default;
  CTypeSchema& operator=(const CTypeSchema& other) = default;
  ~CTypeSchema() override;

  // Releases the variables of the table and empties the instance.
  void Clear() override;

  std::int32_t GetInstanceEntryCount() const override { return instanceEntryCount_; }
  void SetInstanceEntryCount(std::int32_t count) { instanceEntryCount_ = count; }

  void ClearSchema() override { Clear(); }
  void SetSchemaEntityKind(EntityKind kind) override { SetEntityKind(kind); }
  std::wstring GetSchemaName() const override { return GetName(); }
  void CopySchemaFrom(const CHeldTypeSchema& other) override;
  bool AssignInstanceValues(CHeldTypeSchema& other, LoopStack* loops) override;

private:
  std::int32_t instanceEntryCount_ = 0;
};

} // namespace zop
