// The literal and elementary kinds. Pattern-side constructors take the variable's name;
// type-side constructors take the item's group number and its entry in the instance
// vector as first and last index.
#pragma once

#include "variables/DirectoryVariable.h"
#include "variables/TextVariable.h"

#include <cstdint>
#include <string>

namespace zop {

// A literal with surrounding white space; keeps its text when cleared.
class CVariableLiteralWWS final : public CTextVariable {
public:
  CVariableLiteralWWS(std::int32_t group, std::int32_t first, std::int32_t last)
      : CTextVariable(VariableKind::LiteralStrict, TypeItemCode::LiteralStrict, group, first, last) {}
  void ClearValue() override {}
};

// A literal without surrounding white space; keeps its text when cleared.
class CVariableLiteralNWS final : public CTextVariable {
public:
  CVariableLiteralNWS(std::int32_t group, std::int32_t first, std::int32_t last)
      : CTextVariable(VariableKind::LiteralWeak, TypeItemCode::LiteralWeak, group, first, last) {}
  void ClearValue() override {}
};

// A text stream of a script.
class CVariableZOPStream final : public CTextVariable {
public:
  explicit CVariableZOPStream(std::u16string name) : CTextVariable(VariableKind::Stream, std::move(name)) {}
  // Without a parent: "name::kind name" and the value, one line each; else nothing.
  bool WriteTo(const std::vector<std::int32_t>& context, std::u16string& out) override;
};

class CVariableZOPString final : public CTextVariable {
public:
  explicit CVariableZOPString(std::u16string name) : CTextVariable(VariableKind::String, std::move(name)) {}
  CVariableZOPString(std::int32_t group, std::int32_t first, std::int32_t last)
      : CTextVariable(VariableKind::String, TypeItemCode::String, group, first, last) {}
};

class CVariableZOPInteger final : public CTextVariable {
public:
  explicit CVariableZOPInteger(std::u16string name) : CTextVariable(VariableKind::Integer, std::move(name)) {}
  CVariableZOPInteger(std::int32_t group, std::int32_t first, std::int32_t last)
      : CTextVariable(VariableKind::Integer, TypeItemCode::Integer, group, first, last) {}
};

class CVariableZOPFloat final : public CTextVariable {
public:
  explicit CVariableZOPFloat(std::u16string name) : CTextVariable(VariableKind::Float, std::move(name)) {}
  CVariableZOPFloat(std::int32_t group, std::int32_t first, std::int32_t last)
      : CTextVariable(VariableKind::Float, TypeItemCode::Float, group, first, last) {}
};

// Starts as "FALSE".
class CVariableZOPBool final : public CTextVariable {
public:
  explicit CVariableZOPBool(std::u16string name) : CTextVariable(VariableKind::Bool, std::move(name)) {}
  CVariableZOPBool(std::int32_t group, std::int32_t first, std::int32_t last)
      : CTextVariable(VariableKind::Bool, TypeItemCode::Bool, group, first, last) {}
  void CreateValue() override { SetValueText(std::make_shared<std::u16string>(u"FALSE")); }
};

class CVariableZOPIdentifier final : public CTextVariable {
public:
  explicit CVariableZOPIdentifier(std::u16string name)
      : CTextVariable(VariableKind::Identifier, std::move(name)) {}
  CVariableZOPIdentifier(std::int32_t group, std::int32_t first, std::int32_t last)
      : CTextVariable(VariableKind::Identifier, TypeItemCode::Identifier, group, first, last) {}
};

class CVariableZOPWhiteSpace final : public CTextVariable {
public:
  explicit CVariableZOPWhiteSpace(std::u16string name)
      : CTextVariable(VariableKind::WhiteSpaces, std::move(name)) {}
  CVariableZOPWhiteSpace(std::int32_t group, std::int32_t first, std::int32_t last)
      : CTextVariable(VariableKind::WhiteSpaces, TypeItemCode::WhiteSpaces, group, first, last) {}
};

class CVariableZOPRecursionIdentifier final : public CTextVariable {
public:
  explicit CVariableZOPRecursionIdentifier(std::u16string name)
      : CTextVariable(VariableKind::RecursionId, std::move(name)) {}
  CVariableZOPRecursionIdentifier(std::int32_t group, std::int32_t first, std::int32_t last)
      : CTextVariable(VariableKind::RecursionId, TypeItemCode::RecursionIdentifier, group, first, last) {}
};

} // namespace zop
