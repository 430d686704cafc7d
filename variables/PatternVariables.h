// The kinds that hold a pattern schema: PATTERN and SCRIPT macros, and the static macros
// that stand for built-in commands.
#pragma once

#include "variables/SchemaVariable.h"

#include <string>

namespace zop {

class CVariableZOPPattern final : public CSchemaVariable {
public:
  explicit CVariableZOPPattern(std::u16string name) : CSchemaVariable(VariableKind::Pattern, std::move(name)) {}

  // Clears this schema and copies other's into it; nothing when they are one schema.
  bool AssignFrom(CVariable& other, LoopStack* loops) override;
  void ShareValueOf(CVariable& other) override { SharePatternSchemaOf(other); }
  // A new schema of entity kind Pattern from the installed factory.
  void CreateValue() override;
  void DeleteValue() override { DropPatternSchema(); }
  // A pattern keeps its text when cleared.
  void ClearValue() override {}
};

class CVariableZOPScript final : public CSchemaVariable {
public:
  explicit CVariableZOPScript(std::u16string name) : CSchemaVariable(VariableKind::Script, std::move(name)) {}

  bool AssignFrom(CVariable& other, LoopStack* loops) override;
  void ShareValueOf(CVariable& other) override { SharePatternSchemaOf(other); }
  // A new schema of entity kind 1 from the installed factory.
  void CreateValue() override;
  void DeleteValue() override { DropPatternSchema(); }
};

// A built-in command. It creates no schema; SetPatternSchema may give it one, which
// DeleteValue then lets go.
class CVariableZOPStaticMacro final : public CSchemaVariable {
public:
  explicit CVariableZOPStaticMacro(std::u16string name) : CSchemaVariable(VariableKind::Static, std::move(name)) {}

  bool AssignFrom(CVariable&, LoopStack*) override { return true; }
  void ShareValueOf(CVariable&) override {}
  void CreateValue() override {}
  void DeleteValue() override { DropPatternSchema(); }
};

} // namespace zop
