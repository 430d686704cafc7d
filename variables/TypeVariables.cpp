/*
 * Creates, copies, shares and drops the schemas of types and type instances. Both kinds get new
 * schemas from the installed factory through one helper, and AssignFrom replaces the whole content
 * of a schema. AssignContentFrom instead keeps the instance's schema and only has values assigned
 * to it. Deleting depends on OwnsValue, so a variable that does not own its schema leaves it
 * alone.
 */
#include "variables/TypeVariables.h"

namespace zop {
namespace {

bool CopyTypeSchema(CVariable& target, CVariable& source) {
  CHeldTypeSchema* to = target.GetTypeSchema();
  CHeldTypeSchema* from = source.GetTypeSchema();
  // A schema shared by both must not reach ClearSchema, which would empty the source before the
  // copy. A missing schema counts as success here, while AssignContentFrom returns false for it.
  if (!to || !from || to == from)
    return true;
  to->ClearSchema();
  to->CopySchemaFrom(*from);
  return true;
}

void CreateTypeSchema(CVariable& variable, EntityKind kind) {
  CHeldSchemaFactory* factory = GetHeldSchemaFactory();
  // Without a factory the variable keeps the schema it had.
  if (!factory)
    return;
  std::shared_ptr<CHeldTypeSchema> schema = factory->NewTypeSchema();
  if (schema)
    schema->SetSchemaEntityKind(kind);
  variable.SetTypeSchema(std::move(schema));
}

} // namespace

bool CVariableZOPType::AssignFrom(CVariable& other, LoopStack*) { return CopyTypeSchema(*this, other); }

void CVariableZOPType::CreateValue() { CreateTypeSchema(*this, EntityKind::Type); }

void CVariableZOPType::DeleteValue() {
  // When the value is not owned, the variable keeps its pointer as well.
  if (OwnsValue())
    DropTypeSchema();
}

std::u16string CVariableZOPType::GetTypeName() const {
  CHeldTypeSchema* schema = GetTypeSchema();
  return schema ? schema->GetSchemaName() : std::u16string();
}

CVariableZOPTypeInstance::CVariableZOPTypeInstance(std::u16string name, std::u16string typeName)
    : CSchemaVariable(VariableKind::TypeInstance, std::move(name)) {
  // GetKindName then returns this type name instead of the general name of the kind.
  SetKindName(std::move(typeName));
}

bool CVariableZOPTypeInstance::AssignFrom(CVariable& other, LoopStack*) {
  return CopyTypeSchema(*this, other);
}

void CVariableZOPTypeInstance::ShareValueOf(CVariable& other) {
  ShareTypeSchemaOf(other);
  SetParent(other.GetParent());
}

bool CVariableZOPTypeInstance::AssignContentFrom(CVariable& other, LoopStack* loops) {
  CHeldTypeSchema* to = GetTypeSchema();
  CHeldTypeSchema* from = other.GetTypeSchema();
  if (!to || !from)
    return false;
  return to->AssignInstanceValues(*from, loops);
}

void CVariableZOPTypeInstance::CreateValue() { CreateTypeSchema(*this, EntityKind::TypeInstance); }

void CVariableZOPTypeInstance::DeleteValue() {
  if (OwnsValue())
    DropTypeSchema();
}

} // namespace zop
