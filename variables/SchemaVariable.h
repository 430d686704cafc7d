// CSchemaVariable: the common part of the kinds whose value is a schema (pattern, script,
// static macro, type, type instance). Their value text is held in the variable itself;
// the schema sits in the base's pattern-schema or type-schema field.
#pragma once

#include "variables/Variable.h"

#include <string>

namespace zop {

class CSchemaVariable : public CVariable {
public:
  // Empties the held text.
  void ClearValue() override { heldText_.clear(); }
  void SetValue(const std::u16string& text) override { heldText_ = text; }
  const std::u16string& GetValue() const override { return heldText_; }

protected:
  using CVariable::CVariable;

private:
  std::u16string heldText_;
};

} // namespace zop
