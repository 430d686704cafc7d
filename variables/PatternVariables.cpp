/*
 * Gives pattern and script variables their schema, either new from the installed factory or copied
 * from another variable, through two shared helpers; the classes differ here only in the entity
 * kind they pass.
 */
#include "variables/PatternVariables.h"

namespace zop {
namespace {

bool CopyPatternSchema(CVariable& target, CVariable& source) {
  CHeldPatternSchema* to = target.GetPatternSchema();
  CHeldPatternSchema* from = source.GetPatternSchema();
  // Two variables sharing one schema must stop here, since ClearSchema would empty the source
  // before the copy. A missing schema also returns true, with nothing copied.
  if (!to || !from || to == from)
    return true;
  to->ClearSchema();
  to->CopySchemaFrom(*from);
  return true;
}

void CreatePatternSchema(CVariable& variable, EntityKind kind) {
  CHeldSchemaFactory* factory = GetHeldSchemaFactory();
  // Without a factory the variable keeps whatever schema it had.
  if (!factory)
    return;
  std::shared_ptr<CHeldPatternSchema> schema = factory->NewPatternSchema();
  if (schema)
    schema->SetSchemaEntityKind(kind);
  variable.SetPatternSchema(std::move(schema));
}

} // namespace

bool CVariableZOPPattern::AssignFrom(CVariable& other, LoopStack*) {
  return CopyPatternSchema(*this, other);
}

void CVariableZOPPattern::CreateValue() { CreatePatternSchema(*this, EntityKind::Pattern); }

bool CVariableZOPScript::AssignFrom(CVariable& other, LoopStack*) {
  return CopyPatternSchema(*this, other);
}

void CVariableZOPScript::CreateValue() { CreatePatternSchema(*this, EntityKind::Type); }

} // namespace zop
