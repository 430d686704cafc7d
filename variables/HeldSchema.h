// What variables need of the pattern and type schemas they hold as values. The schemas
// themselves live in the layers above and implement these interfaces; variables hold
// them through std::shared_ptr, so a variable that shares another's schema never sees
// it freed under it.
//
// New schemas come from the factory that the schema layer installs once at start-up
// (SetHeldSchemaFactory). Without a factory, CreateValue of the schema kinds creates
// nothing and the variable holds no schema.
#pragma once

#include "variables/LoopStack.h"
#include "variables/VariableKind.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zop {

class CVariable;

class CHeldSchema {
public:
  virtual ~CHeldSchema() = default;

  // Empties the schema: its variables are released, its commands or items dropped.
  virtual void ClearSchema() = 0;
  virtual void SetSchemaEntityKind(EntityKind kind) = 0;
  // The entity's name (a type schema's type name).
  virtual std::u16string GetSchemaName() const = 0;
};

class CHeldPatternSchema : public CHeldSchema {
public:
  // Copy-assigns the whole schema from other.
  virtual void CopySchemaFrom(const CHeldPatternSchema& other) = 0;
};

class CHeldTypeSchema : public CHeldSchema {
public:
  // Copy-assigns the whole schema from other.
  virtual void CopySchemaFrom(const CHeldTypeSchema& other) = 0;
  // Entries of the flat instance vector.
  virtual std::int32_t GetInstanceEntryCount() const = 0;
  // Assigns other's named instance values to this instance's variables, pair by pair.
  virtual bool AssignInstanceValues(CHeldTypeSchema& other, LoopStack* loops) = 0;
  // The instance's top-level variables, in entry order (not owned).
  virtual std::vector<CVariable*> GetNamedInstanceVariables() const = 0;
};

class CHeldSchemaFactory {
public:
  virtual ~CHeldSchemaFactory() = default;
  virtual std::shared_ptr<CHeldPatternSchema> NewPatternSchema() = 0;
  virtual std::shared_ptr<CHeldTypeSchema> NewTypeSchema() = 0;
};

// Installs the factory and returns the previous one (null to remove it).
std::shared_ptr<CHeldSchemaFactory> SetHeldSchemaFactory(std::shared_ptr<CHeldSchemaFactory> factory);

// Null while none is installed.
CHeldSchemaFactory* GetHeldSchemaFactory();

} // namespace zop
