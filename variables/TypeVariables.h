// The kinds that hold a type schema: a loaded TYPE and a type instance.
#pragma once

#include "variables/SchemaVariable.h"

#include <string>

namespace zop {

class CVariableZOPType final : public CSchemaVariable {
public:
  explicit CVariableZOPType(std::u16string name) : CSchemaVariable(VariableKind::Type, std::move(name)) {}

  // Clears this schema and copies other's into it; nothing when they are one schema.
  bool AssignFrom(CVariable& other, LoopStack* loops) override;
  void ShareValueOf(CVariable& other) override { ShareTypeSchemaOf(other); }
  // A new schema of entity kind Type from the installed factory.
  void CreateValue() override;
  // Lets the schema go only when the variable owns it.
  void DeleteValue() override;

  // The held schema's name; "" without one.
  std::u16string GetTypeName() const;
};

// Its kind name is the name of its TYPE.
class CVariableZOPTypeInstance final : public CSchemaVariable {
public:
  CVariableZOPTypeInstance(std::u16string name, std::u16string typeName);

  bool AssignFrom(CVariable& other, LoopStack* loops) override;
  // Shares other's schema and takes its parent.
  void ShareValueOf(CVariable& other) override;
  // The instance values of other's schema, assigned pair by pair.
  bool AssignContentFrom(CVariable& other, LoopStack* loops) override;
  // A new schema of entity kind TypeInstance from the installed factory.
  void CreateValue() override;
  void DeleteValue() override;
};

} // namespace zop
